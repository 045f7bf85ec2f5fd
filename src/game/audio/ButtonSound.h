#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The click of a pressure button: "buttondown" when a button (tag "Button")
// that shows green enters the trigger area, "buttonup" when one that shows
// red leaves it. The colour is read only at that moment.
class ButtonSound : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
