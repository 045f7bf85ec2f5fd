/*
 * Steps the chapter number within its limits, passes it to the animator and hides the arrow that
 * leads nowhere.
 */
#include "game/progress/ChaptersCanvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace glowwood {

void ChaptersCanvas::OnStart() {
    anim = Ref<Animator>(GetComponent<Animator>());
    // Pause::BtnHome does not reset the time scale itself, so a paused game could otherwise arrive
    // here frozen.
    Time::scale = 1;
}

void ChaptersCanvas::OnFrame() {
    if (right) right->SetActive(chapter != kLastChapter);
    if (left) left->SetActive(chapter != kFirstChapter);
}

void ChaptersCanvas::Right() {
    chapter = std::min(chapter + 1, kLastChapter);
    Show();
}

void ChaptersCanvas::Left() {
    chapter = std::max(chapter - 1, kFirstChapter);
    Show();
}

void ChaptersCanvas::Show() {
    if (anim) anim->SetInteger("chapter", chapter);
}

}  // namespace glowwood
