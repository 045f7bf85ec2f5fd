#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace glowwood {

// Reading and writing the files the game is handed (settings, replays, scenes,
// templates, animators) and the files it writes (pictures, recordings).
//
// Reading: a file is opened without blocking and read only when it is a
// regular file no larger than the reader's limit, so that a FIFO, a device
// (/dev/zero) or a huge file is refused at once with a line that says why,
// never waited on or read into all of memory. Symbolic links to regular files
// are followed (the asset folders may hold them).
//
// Writing: a new file is always created by name (O_EXCL), never through a
// symbolic link planted at that name (O_NOFOLLOW): a write can only ever make
// a file of its own.

// The limits of the readers (docs/reliability.md).
constexpr size_t kMaxSettingsFileBytes = size_t{1} << 20;  // settings.json, achievements.json
constexpr size_t kMaxDataFileBytes = size_t{8} << 20;      // a scene, a template, an animator
constexpr size_t kMaxReplayFileBytes = size_t{16} << 20;   // a replay

// ReadRegularFile's own refusals, next to errno values (which are positive).
constexpr int kNotARegularFile = -1;
constexpr int kFileTooLarge = -2;

// The whole file into `out`. 0 on success; otherwise an errno value (ENOENT
// for a missing file), kNotARegularFile or kFileTooLarge (more than `limit`
// bytes). `out` is empty after a failure.
int ReadRegularFile(const std::filesystem::path& path, size_t limit, std::string& out);

// What a failure of ReadRegularFile (or any errno value) means, in a few
// words: "No such file or directory", "not a regular file (a FIFO)",
// "larger than 1 MiB, the most it may hold". `path` is consulted for the kind
// of a file that is not a regular one.
std::string FileErrorText(int err, size_t limit = 0, const std::filesystem::path& path = {});

// "512 bytes", "64 KiB", "8 MiB": a size as the limits are written.
std::string SizeText(size_t bytes);

// Creates `path` for writing: a new file (O_EXCL), never one that exists and
// never through a symbolic link. Returns the descriptor (close-on-exec), or
// minus the errno value.
int CreateNewFile(const std::filesystem::path& path, int mode = 0644);

// A fresh name next to `file` for a file about to replace it:
// `<file>.tmp.<pid>.<n>`, unique within the folder (the pid) and within the
// process (the counter).
std::filesystem::path TempPathFor(const std::filesystem::path& file);

// Writes `bytes` to a new file next to `path` (TempPathFor, CreateNewFile) and
// renames it over `path`, so that `path` is either its old self or the whole
// new file, and a link planted at the temporary name is never followed.
// False with "PATH: cannot be written (why)" in `error`.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::string* error);

}  // namespace glowwood
