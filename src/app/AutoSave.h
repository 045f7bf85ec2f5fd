#pragma once
#include <cstdint>

#include "platform/store/Store.h"

namespace glowwood {

// Keeps the stored settings on disk while the game runs, so that progress
// never waits for the game to end: a frame that leaves them changed is
// followed by a save, and leaving the game (or going to the background) saves
// at once. Writes that the game already saved cost nothing here.
//
// A save that fails (a full disk, a read-only folder) keeps the writes in
// memory and is tried again after kRetryFrames frames, so that a broken disk
// is not written to on every frame, or at the next Now().
class AutoSave {
public:
    static constexpr int64_t kRetryFrames = 300;  // 5 s at 60 frames a second

    explicit AutoSave(Store& store) : store_(store) {}

    // Called once after every frame.
    void AfterFrame();
    // Saves now if anything is unsaved; false when that save failed.
    bool Now();

private:
    bool Save();

    Store& store_;
    int64_t frame_ = 0;
    int64_t retryAt_ = 0;
};

}  // namespace glowwood
