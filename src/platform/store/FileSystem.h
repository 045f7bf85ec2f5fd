#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glowwood {

// The few file operations the stored settings need, so that tests can make
// any one of them fail (FaultyFileSystem in the store's tests) while the store
// runs its real save path. PosixFileSystem is the one the game uses.
//
// Every operation returns 0 on success and otherwise the errno value of the
// failure (ENOENT for a missing file, ENOSPC for a full disk, ...), or one of
// the readers' own refusals (kNotARegularFile, kFileTooLarge in
// platform/core/Files.h); FileErrorText says what each means.
class FileSystem {
public:
    // A file created for writing. Its bytes reach the disk in three steps, as
    // with stdio: Write hands them to the file's buffer, Flush to the system,
    // Sync to the disk. Close releases it whatever happened before; the file
    // itself stays until it is renamed or removed.
    class NewFile {
    public:
        virtual ~NewFile() = default;
        // `written` receives how many bytes were taken, also on a failure
        // (a disk that fills up takes the first part only).
        virtual int Write(std::string_view bytes, size_t& written) = 0;
        virtual int Flush() = 0;
        virtual int Sync() = 0;
        virtual int Close() = 0;
    };

    virtual ~FileSystem() = default;

    // The whole file, when it is a regular file of at most `limit` bytes
    // (opened without blocking: a FIFO or a device is refused at once).
    virtual int Read(const std::filesystem::path& path, size_t limit, std::string& out) = 0;
    // Creates `path` for writing; EEXIST when it exists already (never opens
    // an existing file).
    virtual int Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) = 0;
    // Replaces `to` by `from` in one step.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // A second name `to` (which must not exist) for the file `from`.
    virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Remove(const std::filesystem::path& path) = 0;
    // Makes the names in the folder (creations, renames) durable.
    virtual int SyncFolder(const std::filesystem::path& dir) = 0;
    // Creates the folder and its parents as needed.
    virtual int MakeFolders(const std::filesystem::path& dir) = 0;
    // The names of the entries in the folder.
    virtual int List(const std::filesystem::path& dir, std::vector<std::string>& names) = 0;
    // Takes the advisory lock of the file `path` (made, empty, when missing)
    // for this process, without waiting; EWOULDBLOCK when another process
    // holds it. `hold` keeps it: the lock goes when the last hold of the
    // process is let go (or the process ends, however it ends). Holds taken in
    // one process share one lock, so a process never locks itself out.
    virtual int Lock(const std::filesystem::path& path, std::shared_ptr<void>& hold) = 0;
};

}  // namespace glowwood
