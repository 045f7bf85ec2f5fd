#pragma once
#include <climits>
#include <vector>

#include "platform/store/FileSystem.h"
#include "platform/store/PosixFileSystem.h"

namespace glowwood {

// The real file system with one step made to fail on demand: a full disk, a
// read-only folder, a disk that reports an I/O error at the sync... Everything
// else goes through to the real files, so a test sees what a player's disk
// would hold after the failure.
class FaultyFileSystem : public FileSystem {
public:
    enum class Step {
        Read,
        Create,
        Write,
        Flush,
        Sync,
        Close,
        Rename,
        Link,
        Remove,
        SyncFolder,
        MakeFolders,
        List,
        Lock
    };
    static const char* Name(Step step);

    explicit FaultyFileSystem(FileSystem& real = PosixFileSystem::Instance()) : real_(real) {}
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    // From now on, calls of `step` fail with `err` after the first `skip` of
    // them, `times` times (by default until Heal()). Faults of several steps
    // add up. A failing Write takes half of its bytes first, as a disk that
    // fills up halfway does; a failing Close still closes the file.
    void Fail(Step step, int err, int skip = 0, int times = INT_MAX);
    void Heal() { faults_.clear(); }

    int Read(const std::filesystem::path& path, size_t limit, std::string& out) override;
    int Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Remove(const std::filesystem::path& path) override;
    int SyncFolder(const std::filesystem::path& dir) override;
    int MakeFolders(const std::filesystem::path& dir) override;
    int List(const std::filesystem::path& dir, std::vector<std::string>& names) override;
    // A Lock failing with EWOULDBLOCK is a data folder that another running
    // game holds.
    int Lock(const std::filesystem::path& path, std::shared_ptr<void>& hold) override;

    // 0, or the error this call of `step` is to fail with.
    int Fault(Step step);

private:
    struct Planned {
        Step step;
        int err;
        int skip;
        int times;
    };
    FileSystem& real_;
    std::vector<Planned> faults_;
};

}  // namespace glowwood
