/*
 * Turns trigger contacts into a colour and a height; the sprite's colour is the button's only
 * record of being held.
 */
#include "game/level/Button.h"

#include "game/level/PuzzleColors.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Button::OnCreate() {
    sprite_ = Ref<Sprite>(GetComponent<Sprite>());
}

bool Button::IsPresser(const Collider& other) {
    const std::string& tag = other.gameObject().tag;
    return tag == "Player" || tag == "Box";
}

// Runs on enter and again on stay reports, so it must be repeatable: it sets fixed values and adds
// nothing.
void Button::Press(const Collider& other) {
    if (!IsPresser(other)) return;
    if (sprite_) sprite_->color = kPureGreen;
    MoveTo(down);
}

void Button::OnTriggerLeave(Collider& other) {
    if (!IsPresser(other)) return;
    if (sprite_) sprite_->color = kPureRed;
    MoveTo(up);
}

// Replaces only the world y, so repeated calls cannot make the button drift.
void Button::MoveTo(float y) {
    glm::vec3 p = transform().position();
    transform().SetPosition({p.x, y, p.z});
}

}  // namespace glowwood
