#pragma once

namespace glowwood {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, a closed terminal) end the
// game the way closing its window does: the handler only notes the signal,
// the main loop sees it after the frame, quits and the store is saved on the
// way out. A second signal before that ends the process at once (a save cut
// short leaves the old file whole).
//
// One object at a time, for the length of a run: it installs the handlers
// and puts the previous ones back when it goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal caught since the object was made, or 0.
    static int Caught();
};

}  // namespace glowwood
