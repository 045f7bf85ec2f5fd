#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// On the follow camera rig: shakes the view on impacts through the rig's own
// animations, and keeps the camera on whichever body the player controls.
class CameraShake : public Behaviour {
public:
    static inline Ref<Animator> anim;
    Ref<GameObject> player;
    Ref<GameObject> pet;
    Ref<FollowCamera> vcam;

    static void Describe(Schema<CameraShake>& s) {
        s.field("player", &CameraShake::player).field("pet", &CameraShake::pet);
    }

    // A short shake (hits, deaths, sword strikes) and a long one (breaking
    // ground, cut-scene events).
    static void Shake();
    static void LongShake();

    void OnCreate() override;
    void OnFrame() override {
        SwapFollow();
        TellCamera();
    }

private:
    void SwapFollow();
    // What only the game knows, for the camera's framing: whether the
    // character it follows stands on ground, and that a finger steering the
    // firefly wants the view to hold still.
    void TellCamera();
};

}  // namespace glowwood
