/*
 * Passes file operations through to a real file system, except those for which a fault is planned.
 * Operations ask Fault(), which walks the planned faults and gives 0 or the error to return. Files
 * handed out by Create are wrapped so that their writes, flushes, syncs and closes ask the same
 * list, and counts therefore run across all files of one FaultyFileSystem.
 */
#include "support/FaultyFileSystem.h"

namespace glowwood {

namespace {

class FaultyNewFile : public FileSystem::NewFile {
public:
    FaultyNewFile(FaultyFileSystem& fs, std::unique_ptr<NewFile> real)
        : fs_(fs), real_(std::move(real)) {}

    int Write(std::string_view bytes, size_t& written) override {
        if (int err = fs_.Fault(FaultyFileSystem::Step::Write)) {
            // Half is rounded down: of 5 bytes 2 are passed on, of 1 byte none. The real write's
            // own result is dropped in favour of the planned error.
            real_->Write(bytes.substr(0, bytes.size() / 2), written);
            return err;
        }
        return real_->Write(bytes, written);
    }
    int Flush() override {
        if (int err = fs_.Fault(FaultyFileSystem::Step::Flush)) return err;
        return real_->Flush();
    }
    int Sync() override {
        if (int err = fs_.Fault(FaultyFileSystem::Step::Sync)) return err;
        return real_->Sync();
    }
    int Close() override {
        // The real close comes before the question, and a planned error then hides its result.
        int closed = real_->Close();
        if (int err = fs_.Fault(FaultyFileSystem::Step::Close)) return err;
        return closed;
    }

private:
    // A plain reference: the FaultyFileSystem must outlive the files it created.
    FaultyFileSystem& fs_;
    std::unique_ptr<NewFile> real_;
};

}  // namespace

const char* FaultyFileSystem::Name(Step step) {
    switch (step) {
        case Step::Read:
            return "read";
        case Step::Create:
            return "create";
        case Step::Write:
            return "write";
        case Step::Flush:
            return "flush";
        case Step::Sync:
            return "sync";
        case Step::Close:
            return "close";
        case Step::Rename:
            return "rename";
        case Step::Link:
            return "link";
        case Step::Remove:
            return "remove";
        case Step::SyncFolder:
            return "sync folder";
        case Step::MakeFolders:
            return "make folders";
        case Step::List:
            return "list";
        case Step::Lock:
            return "lock";
    }
    return "?";
}

void FaultyFileSystem::Fail(Step step, int err, int skip, int times) {
    faults_.push_back({step, err, skip, times});
}

int FaultyFileSystem::Fault(Step step) {
    // Asking uses up the plan, so ask once per operation. After Fail(Step::Write, ENOSPC, 2, 1),
    // two writes bring skip from 2 to 0 and pass, the third fails and brings times to 0, and the
    // fourth passes.
    for (Planned& f : faults_) {
        if (f.step != step) continue;
        if (f.skip > 0) {
            --f.skip;
            // Goes on to later plans of the same step, so one passing call can lower the skip of
            // several. A plan that fires returns at once and leaves those after it uncounted.
            continue;
        }
        if (f.times <= 0) continue;
        --f.times;
        return f.err;
    }
    return 0;
}

int FaultyFileSystem::Read(const std::filesystem::path& path, size_t limit, std::string& out) {
    if (int err = Fault(Step::Read)) return err;
    return real_.Read(path, limit, out);
}

int FaultyFileSystem::Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) {
    if (int err = Fault(Step::Create)) return err;
    std::unique_ptr<NewFile> real;
    // On failure `out` stays untouched and nothing is wrapped.
    if (int err = real_.Create(path, real)) return err;
    out = std::make_unique<FaultyNewFile>(*this, std::move(real));
    return 0;
}

int FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (int err = Fault(Step::Rename)) return err;
    return real_.Rename(from, to);
}

int FaultyFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (int err = Fault(Step::Link)) return err;
    return real_.Link(from, to);
}

int FaultyFileSystem::Remove(const std::filesystem::path& path) {
    if (int err = Fault(Step::Remove)) return err;
    return real_.Remove(path);
}

int FaultyFileSystem::SyncFolder(const std::filesystem::path& dir) {
    if (int err = Fault(Step::SyncFolder)) return err;
    return real_.SyncFolder(dir);
}

int FaultyFileSystem::MakeFolders(const std::filesystem::path& dir) {
    if (int err = Fault(Step::MakeFolders)) return err;
    return real_.MakeFolders(dir);
}

int FaultyFileSystem::List(const std::filesystem::path& dir, std::vector<std::string>& names) {
    if (int err = Fault(Step::List)) return err;
    return real_.List(dir, names);
}

int FaultyFileSystem::Lock(const std::filesystem::path& path, std::shared_ptr<void>& hold) {
    if (int err = Fault(Step::Lock)) return err;
    return real_.Lock(path, hold);
}

}  // namespace glowwood
