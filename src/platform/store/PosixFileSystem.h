#pragma once
#include "platform/store/FileSystem.h"

namespace glowwood {

// The real file system: open/read/rename/link/unlink/fsync, with new files
// written through stdio (fwrite, fflush, fsync, fclose) and locks taken with
// flock. One process-wide instance serves every store; its only state is the
// table of the locks the process holds.
class PosixFileSystem : public FileSystem {
public:
    static PosixFileSystem& Instance();

    int Read(const std::filesystem::path& path, size_t limit, std::string& out) override;
    int Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Remove(const std::filesystem::path& path) override;
    int SyncFolder(const std::filesystem::path& dir) override;
    int MakeFolders(const std::filesystem::path& dir) override;
    int List(const std::filesystem::path& dir, std::vector<std::string>& names) override;
    int Lock(const std::filesystem::path& path, std::shared_ptr<void>& hold) override;
};

}  // namespace glowwood
