#pragma once
#include "platform/store/FileSystem.h"

namespace glowwood {

// The real file system: open/read/rename/link/unlink/fsync, with new files
// written through stdio (fwrite, fflush, fsync, fclose). Stateless; one
// process-wide instance serves every store.
class PosixFileSystem : public FileSystem {
public:
    static PosixFileSystem& Instance();

    int Read(const std::filesystem::path& path, std::string& out) override;
    int Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Remove(const std::filesystem::path& path) override;
    int SyncFolder(const std::filesystem::path& dir) override;
    int MakeFolders(const std::filesystem::path& dir) override;
    int List(const std::filesystem::path& dir, std::vector<std::string>& names) override;
};

}  // namespace glowwood
