#include "platform/services/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace glowwood {

namespace {
std::shared_ptr<UrlOpener>& Slot() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    if (!(url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)) return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

UrlOpener& UrlOpener::Current() {
    if (!Slot()) Slot() = std::make_shared<RecordingUrlOpener>();
    return *Slot();
}

void UrlOpener::SetCurrent(std::shared_ptr<UrlOpener> opener) { Slot() = std::move(opener); }

bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Line("refused to open \"" + url + "\": not a web address");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In the browser: a new tab, which gets no hold on the game's page. The
    // address is handed over as a string, never as script.
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); },
                       url.c_str());
    return true;
#else
    std::string program = program_;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Line("could not start " + program_ + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    lastChild_ = pid;
    // The browser may take its time: wait for this child alone, off the main
    // thread, so that it leaves no zombie.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace glowwood
