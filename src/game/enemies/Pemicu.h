#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A plain trigger: every time the character walks in, each animator of
// `anim`, in list order, gets the trigger "move".
class Pemicu : public Behaviour {
public:
    std::vector<Ref<Animator>> anim;

    static void Describe(Schema<Pemicu>& s) { s.field("anim", &Pemicu::anim); }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
