#pragma once
#include <filesystem>
#include <string>

#include "platform/store/FileSystem.h"

namespace glowwood {

// The steps that make a file survive a crash or a power loss at any instant,
// shared by the stored settings and the achievements file.

// The text of an errno value ("No space left on device").
std::string ErrnoText(int err);

// A fresh name next to `file` for a file about to replace it:
// `<file>.tmp.<pid>.<n>`, unique within the folder (the pid) and within the
// process (the counter).
std::filesystem::path TempPathFor(const std::filesystem::path& file);

// Creates `path` (a name of our own, never an existing file) holding `text`,
// written, flushed and synced. On a failure the file is removed again and
// `why` says which step failed.
bool WriteNewFile(FileSystem& fs, const std::filesystem::path& path, const std::string& text,
                  std::string& why);

// Replaces `file` with `text` in one step: a new file written as above, renamed
// over the old one, then the folder synced. The old file stays as it was on
// any failure before the rename; `why` says what failed.
bool ReplaceFileDurably(FileSystem& fs, const std::filesystem::path& file,
                        const std::string& text, std::string& why);

}  // namespace glowwood
