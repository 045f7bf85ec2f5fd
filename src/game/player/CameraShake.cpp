#include "game/player/CameraShake.h"

#include "game/items/Fireflies.h"
#include "game/level/LookIfDoSomething.h"
#include "game/progress/PlayerOptions.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

namespace glowwood {

void CameraShake::OnCreate() {
    anim = Ref<Animator>(GetComponent<Animator>());  // the last camera created wins
    vcam = Ref<FollowCamera>(GetComponent<FollowCamera>());
}

void CameraShake::Shake() {
    if (!options::ShakeOn()) return;  // the player turned the screen shake off
    int pick = Random::Range(0, 2);
    if (anim) anim->SetTrigger(pick == 0 ? "shake" : "shake1");
}

void CameraShake::LongShake() {
    if (!options::ShakeOn()) return;
    if (anim) anim->SetTrigger("shake2");
}

void CameraShake::SwapFollow() {
    if (LookIfDoSomething::cutting || !vcam) return;
    vcam->SetTarget(Fireflies::swap ? pet.get() : player.get());
}

}  // namespace glowwood
