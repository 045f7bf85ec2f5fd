/*
 * AfterFrame and Now save changed settings; a failed save delays only AfterFrame's next try, by
 * 300 frames.
 */
#include "app/AutoSave.h"

namespace glowwood {

void AutoSave::AfterFrame() {
    ++frame_;
    if (store_.Dirty() && frame_ >= retryAt_) Save();
}

bool AutoSave::Now() {
    return !store_.Dirty() || Save();
}

bool AutoSave::Save() {
    if (store_.Save()) return true;
    retryAt_ = frame_ + kRetryFrames;
    return false;
}

}  // namespace glowwood
