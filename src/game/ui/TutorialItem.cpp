/*
 * Steps through the item's two pages by switching which one is active; only the first step also
 * touches the character and the controls.
 */
#include "game/ui/TutorialItem.h"

#include "game/player/Player.h"
#include "platform/core/GameObject.h"

namespace glowwood {

namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void TutorialItem::Tutorial1() {
    Show(tutorial1, true);
    Show(tutorial2, false);
    // The old speeds are not kept, and neither later step sets them again. Without a player the
    // pages still work.
    if (Player::instance) {
        Player::instance->speed = 0;
        Player::instance->jumpSpeed = 0;
    }
    for (auto& image : allbuttons)
        if (image) image->color = Color{0, 0, 0, 0};
    Show(handleSwapCanvas, true);
}

void TutorialItem::Tutorial2() {
    Show(tutorial1, false);
    Show(tutorial2, true);
}

void TutorialItem::EndTutorial() {
    Show(tutorial1, false);
    Show(tutorial2, false);
}

}  // namespace glowwood
