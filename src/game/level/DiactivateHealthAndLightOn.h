#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// In the scene after a chapter's last page: on creation, if the stored
// "chapter3end" message is there, lights the tree, removes the listed
// objects and consumes the message, so this happens once.
class DiactivateHealthAndLightOn : public Behaviour {
public:
    std::vector<Ref<GameObject>> healthAndHandleActivePortal;
    Ref<Animator> tree;

    static void Describe(Schema<DiactivateHealthAndLightOn>& s) {
        s.field("healthAndHandleActivePortal",
                &DiactivateHealthAndLightOn::healthAndHandleActivePortal)
            .field("tree", &DiactivateHealthAndLightOn::tree);
    }

    void OnCreate() override;
};

}  // namespace glowwood
