#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A pressure button on the floor. While the character or a box is in its
// trigger area it is held: pure green and lowered to `down`. When one leaves
// it is released: pure red and raised to `up`. It keeps no count of what
// presses it; a presser that stays turns it green again at its next stay
// report. Its sprite (on its own object, with the trigger area) shows the
// scene's colour until the first contact.
class Button : public Behaviour {
public:
    float up = 0;    // world y when released
    float down = 0;  // world y when held

    static void Describe(Schema<Button>& s) {
        s.field("up", &Button::up).field("down", &Button::down);
    }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override { Press(other); }
    void OnTriggerStay(Collider& other) override { Press(other); }
    void OnTriggerLeave(Collider& other) override;

private:
    static bool IsPresser(const Collider& other);
    void Press(const Collider& other);
    void MoveTo(float y);

    Ref<Sprite> sprite_;
};

}  // namespace glowwood
