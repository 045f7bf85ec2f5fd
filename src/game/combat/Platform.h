#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A platform that plays its "hide" animation while the character stands on
// it, and stops as soon as the scene has no active character (hidden to
// respawn: the end of the collision may never be told then).
class Platform : public Behaviour {
public:
    Ref<Animator> anim;

    void OnStart() override { anim = Ref<Animator>(GetComponent<Animator>()); }
    void OnFrame() override;
    void OnCollisionBegin(Collider& other) override;
    void OnCollisionEnd(Collider& other) override;

private:
    void Hide(bool on);
};

}  // namespace glowwood
