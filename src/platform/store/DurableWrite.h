#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/store/FileSystem.h"

namespace glowwood {

// The steps that make a file survive a crash or a power loss at any instant,
// shared by the files of the data folder (SavedFile).

// Creates `path` (a name of our own, never an existing file) holding `text`,
// written, flushed and synced. On a failure the file is removed again and
// `why` says which step failed.
bool WriteNewFile(FileSystem& fs, const std::filesystem::path& path, const std::string& text,
                  std::string& why);

// Makes `to` a whole copy of `from` in one step, replacing an older `to`: a
// second name (a hard link) of `from` made under a temporary name, or, where
// the file system has no hard links, a copy written as above (`from` read up
// to `limit` bytes), then renamed over `to`. A hard link costs no space, so
// this works on a full disk too. 0 when done, ENOENT when `from` is missing;
// otherwise the errno value, and `why` says what failed. `from` is never
// moved or changed.
int CopyDurably(FileSystem& fs, const std::filesystem::path& from, const std::filesystem::path& to,
                size_t limit, std::string& why);

}  // namespace glowwood
