/*
 * Keeps the latest SIGTERM, SIGINT or SIGHUP in one process-wide flag that the program polls
 * through Caught(), while the object's lifetime decides how long the handlers are installed.
 */
#include "app/QuitSignals.h"

#include <signal.h>

#include <iterator>

namespace glowwood {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The handler may interrupt any code, so it does no more than write this type, which signal
// handlers may set.
volatile sig_atomic_t g_caught = 0;
struct sigaction g_previous[std::size(kSignals)];

void NoteQuitSignal(int sig) {
    g_caught = sig;
}

}  // namespace

QuitSignals::QuitSignals() {
    g_caught = 0;
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first: a second signal ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

int QuitSignals::Caught() {
    return g_caught;
}

}  // namespace glowwood
