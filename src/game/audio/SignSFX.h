#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A sign's chime: "signbothgreen" when a green button (tag "Button") enters
// its trigger area, "signred" when a red one leaves it.
class SignSFX : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
