/*
 * Builds the key once, before the first Show, then compares the stored flag every frame and
 * switches the mark only when its state differs.
 */
#include "game/progress/PageDoneMark.h"

#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void PageDoneMark::OnCreate() {
    key_ = keys::PageKey(chapter, page);
    Show();
}

void PageDoneMark::Show() {
    if (!mark) return;
    const bool done = Store::Current().GetString(key_) == keys::kTrue;
    if (mark->activeSelf() != done) mark->SetActive(done);
}

}  // namespace glowwood
