#include "platform/store/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/core/Files.h"

namespace glowwood {

namespace {

int LastError() {
    return errno != 0 ? errno : EIO;
}

class PosixNewFile : public FileSystem::NewFile {
public:
    explicit PosixNewFile(std::FILE* f) : f_(f) {}
    ~PosixNewFile() override {
        if (f_) std::fclose(f_);
    }

    int Write(std::string_view bytes, size_t& written) override {
        errno = 0;
        written = std::fwrite(bytes.data(), 1, bytes.size(), f_);
        return written == bytes.size() ? 0 : LastError();
    }
    int Flush() override {
        errno = 0;
        return std::fflush(f_) == 0 ? 0 : LastError();
    }
    int Sync() override { return ::fsync(::fileno(f_)) == 0 ? 0 : LastError(); }
    int Close() override {
        std::FILE* f = f_;
        f_ = nullptr;
        errno = 0;
        return std::fclose(f) == 0 ? 0 : LastError();
    }

private:
    std::FILE* f_;
};

// A lock file held open with its flock taken; closing the descriptor lets go.
struct HeldLock {
    int fd;
    std::pair<dev_t, ino_t> file;
    ~HeldLock() { ::close(fd); }
};

// The locks this process holds, by file, so that a second hold shares the
// first (flock would refuse a second descriptor of the same process).
std::mutex g_locksMutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<HeldLock>> g_locks;

}  // namespace

PosixFileSystem& PosixFileSystem::Instance() {
    static PosixFileSystem fs;
    return fs;
}

int PosixFileSystem::Read(const std::filesystem::path& path, size_t limit, std::string& out) {
    return ReadRegularFile(path, limit, out);
}

int PosixFileSystem::Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) {
    int fd = CreateNewFile(path);
    if (fd < 0) return -fd;
    std::FILE* f = ::fdopen(fd, "w");
    if (!f) {
        int err = LastError();
        ::close(fd);
        ::unlink(path.c_str());
        return err;
    }
    out = std::make_unique<PosixNewFile>(f);
    return 0;
}

int PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::Remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::SyncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; there is nothing more
    // to be done there, and refusing every save for it would lose progress.
    if (err == EINVAL || err == ENOTSUP) err = 0;
    return err;
}

int PosixFileSystem::MakeFolders(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? ec.value() : 0;
}

int PosixFileSystem::List(const std::filesystem::path& dir, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return errno;
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
    return 0;
}

int PosixFileSystem::Lock(const std::filesystem::path& path, std::shared_ptr<void>& hold) {
    // Never through a link planted at the name, never a FIFO or a device.
    int fd = ::open(path.c_str(),
                    O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotARegularFile;
    }
    const std::pair<dev_t, ino_t> file{st.st_dev, st.st_ino};
    std::lock_guard<std::mutex> guard(g_locksMutex);
    if (std::shared_ptr<HeldLock> held = g_locks[file].lock()) {
        ::close(fd);  // flock belongs to the first descriptor: closing this one keeps it
        hold = std::move(held);
        return 0;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno == EAGAIN ? EWOULDBLOCK : errno;
        ::close(fd);
        g_locks.erase(file);
        return err;
    }
    std::shared_ptr<HeldLock> held(new HeldLock{fd, file});
    g_locks[file] = held;
    hold = std::move(held);
    return 0;
}

}  // namespace glowwood
