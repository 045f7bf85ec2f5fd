/*
 * Polls the first two buttons every frame and, while both sprites are pure green, switches the
 * canvases and stops the character.
 */
#include "game/player/HandleButton.h"

#include "game/level/PuzzleColors.h"
#include "game/player/Player.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace glowwood {

namespace {
bool IsGreen(const Ref<GameObject>& button) {
    return button && IsPureGreen(Ref<Sprite>(button->GetComponent<Sprite>()));
}
}  // namespace

void HandleButton::OnFrame() {
    if (buttons.size() < 2 || !IsGreen(buttons[0]) || !IsGreen(buttons[1])) return;
    if (canvas.size() > 0 && canvas[0]) canvas[0]->SetActive(true);
    if (canvas.size() > 1 && canvas[1]) canvas[1]->SetActive(false);
    if (canvas.size() > 2 && canvas[2]) canvas[2]->SetActive(false);
    // Repeating this each frame matters: a finger press on a direction or jump button sets that
    // speed back to its normal value.
    if (Player::instance) {
        Player::instance->speed = 0;
        Player::instance->jumpSpeed = 0;
    }
}

}  // namespace glowwood
