#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A hidden thing that shows (its animator's bool "visible") while an object
// tagged `triggeredSomethingAndShowsUp` is in its trigger area.
class HIdden : public Behaviour {
public:
    std::string triggeredSomethingAndShowsUp;
    Ref<Animator> anim;  // its own, found on start

    static void Describe(Schema<HIdden>& s) {
        s.field("triggeredSomethingAndShowsUp", &HIdden::triggeredSomethingAndShowsUp);
    }

    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
