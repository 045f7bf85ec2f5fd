/*
 * Starts a child process with its output sent to two fresh files, blocks until it ends and folds
 * its fate into one integer.
 */
#include "app/RunCapturing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace glowwood {

int RunCapturing(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& out, const std::filesystem::path& err,
                 std::string* why) {
    // posix_spawn takes non-const char pointers, so argv points into this copy, which must stay
    // unchanged until the call returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    constexpr int kNewFile = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), kNewFile, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), kNewFile, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        if (why) *why = "could not start " + program + ": " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    // A signal handled in this process can interrupt the wait with EINTR; the child is still
    // running then, so wait again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            if (why) *why = std::string("lost the run: ") + std::strerror(errno);
            return -1;
        }
    }
    // An exit with 3 returns 3; an end by signal 9 returns 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace glowwood
