/*
 * Reads whole files within a size limit and replaces files through a temporary neighbour, using
 * POSIX descriptors directly. Failures travel as plain integers, errno values or the two negative
 * refusals, until FileErrorText turns them into words. A replacement goes through four steps in
 * order: create, write, close, rename; a failure after creation unlinks the temporary file and
 * leaves the target as it was.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace glowwood {

namespace {

std::atomic<unsigned> g_tempCounter{0};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Callers pass errno as an argument, so it is copied before close can overwrite it.
int Close(int fd, int err) {
    ::close(fd);
    return err;
}

}  // namespace

int ReadRegularFile(const std::filesystem::path& path, size_t limit, std::string& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO that has no writer returns at once (it is then
    // refused as not a regular file); regular files ignore the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read even if the name is pointed elsewhere meanwhile.
    if (::fstat(fd, &st) != 0) return Close(fd, errno);
    if (!S_ISREG(st.st_mode)) return Close(fd, kNotARegularFile);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
        return Close(fd, kFileTooLarge);
    // The reported size is only a hint for the allocation. Files under /proc may report 0 and
    // still have content, so the loop reads until read returns 0.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any bytes arrived; try again.
            if (errno == EINTR) continue;
            out.clear();
            return Close(fd, errno);
        }
        if (n == 0) break;
        // A file that grows while it is read stops at the limit too.
        if (out.size() + static_cast<size_t>(n) > limit) {
            out.clear();
            return Close(fd, kFileTooLarge);
        }
        out.append(buf, static_cast<size_t>(n));
    }
    return Close(fd, 0);
}

std::string SizeText(size_t bytes) {
    // A unit is used only when it divides the size exactly: 65536 gives "64 KiB", but 1536 stays
    // "1536 bytes". Zero fails both size tests and gives "0 bytes".
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string FileErrorText(int err, size_t limit, const std::filesystem::path& path) {
    if (err == kNotARegularFile) {
        // The error code does not carry the kind of file, so the path is looked up again; if that
        // fails, or no path was given, the general wording is used.
        struct stat st {};
        const char* kind = !path.empty() && ::stat(path.c_str(), &st) == 0 ? KindOf(st.st_mode)
                                                                           : "not a plain file";
        return std::string("not a regular file (") + kind + ")";
    }
    if (err == kFileTooLarge) return "larger than " + SizeText(limit) + ", the most it may hold";
    return std::error_code(err, std::generic_category()).message();
}

int CreateNewFile(const std::filesystem::path& path, int mode) {
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    // Negating errno keeps failures apart from descriptors, which start at 0.
    return fd >= 0 ? fd : -errno;
}

std::filesystem::path TempPathFor(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    // The suffix is appended to the full name, so the temporary file shares the target's folder
    // and the rename stays within one file system.
    p += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++g_tempCounter);
    return p;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::string* error) {
    auto fail = [&](int err) {
        if (error) *error = path.string() + ": cannot be written (" + FileErrorText(err) + ")";
        return false;
    };
    const std::filesystem::path tmp = TempPathFor(path);
    int fd = CreateNewFile(tmp);
    if (fd < 0) return fail(-fd);
    size_t done = 0;
    // write may accept fewer bytes than asked, so done tracks the position and the next call goes
    // on from there.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that makes no progress sets no errno, so it is reported as an I/O error
            // instead of looping forever.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(err);
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result must be known before
    // the old file is replaced.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    return true;
}

}  // namespace glowwood
