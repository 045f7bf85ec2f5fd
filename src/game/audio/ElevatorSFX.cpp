/*
 * Switches the sound object on and off from the colours of two signs.
 */
#include "game/audio/ElevatorSFX.h"

#include "game/level/PuzzleColors.h"
#include "platform/core/GameObject.h"

namespace glowwood {

namespace {
// A missing sign counts as not green, so a list of one keeps the sound off.
bool Green(const std::vector<Ref<Sprite>>& signs, size_t i) {
    return i < signs.size() && signs[i] && signs[i]->color == kPureGreen;
}
}  // namespace

void ElevatorSFX::OnCreate() {
    if (sfx) sfx->SetActive(false);
}

void ElevatorSFX::OnFrame() {
    if (sfx) sfx->SetActive(Green(signs, 0) && Green(signs, 1));
}

}  // namespace glowwood
