#include "platform/store/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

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

}  // namespace

PosixFileSystem& PosixFileSystem::Instance() {
    static PosixFileSystem fs;
    return fs;
}

int PosixFileSystem::Read(const std::filesystem::path& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

int PosixFileSystem::Create(const std::filesystem::path& path, std::unique_ptr<NewFile>& out) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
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

}  // namespace glowwood
