#include "game/player/CameraShake.h"

#include "game/items/Fireflies.h"
#include "game/level/LookIfDoSomething.h"
#include "game/player/Player.h"
#include "game/progress/PlayerOptions.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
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

void CameraShake::TellCamera() {
    if (!vcam) return;
    GameObject* followed = vcam->Target();
    if (!followed) return;
    if (player && followed == player.get()) {
        if (const Player* p = followed->GetComponent<Player>())
            vcam->SetTargetGrounded(p->grounded);
    }
    // The finger's place in the world is where the firefly flies: the view
    // holds still under it, so the firefly stops where the finger rests (a
    // finger at the screen's edge pans the view on).
    if (!Fireflies::swap || !pet || followed != pet.get()) return;
    if (const Touch* finger = FireflyBase::SteeringTouch(world())) vcam->Hold(finger->position);
}

}  // namespace glowwood
