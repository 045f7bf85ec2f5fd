#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A portal that the firefly uses: its interact button shows while the
// firefly is in the portal's trigger area, and pressing it plays the
// portal's "cut", sets `light` for the tree of this scene and leaves the
// stored "treelight" message for the tree of this or a later scene.
class Portal : public Behaviour {
public:
    Ref<GameObject> interact;
    Ref<Animator> anim;  // its own, found on start

    // Set once any portal has been used; cleared by the start of any Portal
    // or Tree. Shared by every portal of the process.
    static inline bool light = false;

    static void Describe(Schema<Portal>& s) {
        s.field("interact", &Portal::interact)
            .op("InteractionPressDown", &Portal::InteractionPressDown);
    }

    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

    void InteractionPressDown();
};

}  // namespace glowwood
