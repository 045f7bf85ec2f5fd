/*
 * Forwards animation events to the world, to its own object or to the camera shake, and keeps no
 * state.
 */
#include "game/ui/AnimationEventManager.h"

#include "game/player/CameraShake.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace glowwood {

void AnimationEventManager::NextScene(std::string scene) {
    world().LoadScene(std::move(scene));
}

void AnimationEventManager::EndTutorial() {
    gameObject().SetActive(false);
}

// The names cross over: this one asks for the long shake, while ShortShake calls
// CameraShake::Shake.
void AnimationEventManager::Shake() {
    CameraShake::LongShake();
}

void AnimationEventManager::ShortShake() {
    CameraShake::Shake();
}

}  // namespace glowwood
