#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An elevator that runs (its animator's bool "move") while both of its signs
// are pure green, and carries the character: touching it makes the
// character's object its child, leaving it makes the character top-level
// again. Its ride animation calls PlaySFX.
class Chapter1Page3Elevator : public Behaviour {
public:
    std::vector<Ref<Sprite>> signs;  // the first two are watched
    Ref<Animator> anim;              // its own, found on start

    static void Describe(Schema<Chapter1Page3Elevator>& s) {
        s.field("signs", &Chapter1Page3Elevator::signs)
            .atLeast(2)
            .op("PlaySFX", &Chapter1Page3Elevator::PlaySFX);
    }

    void OnStart() override;
    void OnFrame() override;
    void OnCollisionBegin(Collider& other) override;
    void OnCollisionEnd(Collider& other) override;

    // The "elevator" sound effect at volume 1.
    void PlaySFX();
};

}  // namespace glowwood
