/*
 * Drives the firefly's body by velocity and dresses it from the stored pet word. TakeOwnParts has
 * to run first: until rig and anim are filled, MoveWhenTouch returns at once and SelectLayer does
 * nothing. Steering works only while swapPlayer is set, trying touch, then keys, and otherwise
 * stopping the body. SwitchFriends reads the store afresh on each call, so a newly chosen pet
 * shows without any notification.
 */
#include "game/items/FireflyBase.h"

#include "game/items/PetLooks.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/UISystem.h"
#include "platform/store/Store.h"

namespace glowwood {

void FireflyBase::TakeOwnParts() {
    anim = Ref<Animator>(GetComponent<Animator>());
    moveSpeed = kMoveSpeed;
    rig = Ref<RigidBody>(GetComponent<RigidBody>());
}

const Touch* FireflyBase::SteeringTouch(const World& world) {
    // The first finger that is not on a UI button (one holding the controls
    // would steer the firefly into the ground under them).
    const UISystem* ui = world.FindSystem<UISystem>();
    for (const Touch& t : Input::touches())
        if (!ui || !ui->HoldsButton(t.fingerId)) return &t;
    return nullptr;
}

void FireflyBase::MoveWhenTouch() {
    if (!rig) return;
    const Camera* cam = Camera::main();
    const Touch* first = SteeringTouch(world());
    if (swapPlayer && first && cam) {
        const Touch& t = *first;
        // A finger in any other phase, such as one just landing or lifting, falls through to the
        // keys or to the stop at the end.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            glm::vec3 w = cam->ScreenToWorldPoint(glm::vec3(t.position, 0.0f));
            touchPosition = glm::vec3(w.x, w.y, 0.0f);
            glm::vec3 d = touchPosition - transform().position();
            float length = glm::length(d);
            // Dividing by a zero length would put NaN into the velocity, hence the threshold.
            direction = length > kStillDistance ? d / length : glm::vec3(0.0f);
            // With a fixedDelta of 0.02 this gives 500 * 0.02 = 10 units a second, or 0.2 units a
            // step. For a finger 0.1 away the clamp below lowers it to 0.1 / 0.02 = 5.
            glm::vec2 velocity = glm::vec2(direction) * moveSpeed * Time::fixedDelta;
            // A step never carries it past the finger: the last one ends on it,
            // so it stops there instead of jittering across it.
            if (length > kStillDistance && glm::length(velocity) * Time::fixedDelta > length)
                velocity = glm::vec2(d) / Time::fixedDelta;
            rig->SetVelocity(velocity);
            return;
        }
    }
    if (swapPlayer && steerWithKeys) {
        glm::vec2 d(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
        float length = glm::length(d);
        if (length > 0) {
            direction = glm::vec3(d / length, 0.0f);
            rig->SetVelocity(glm::vec2(direction) * moveSpeed * Time::fixedDelta);
            return;
        }
    }
    // Without this the body would keep the velocity of the last steered step.
    rig->SetVelocity(glm::vec2(0.0f));
}

void FireflyBase::SwitchFriends() {
    const std::string friends = Store::Current().GetString(keys::kFriends);
    for (const PetLook& look : kPetLooks) {
        if (friends != look.word) continue;
        SelectLayer(look.layer);
        LightScale(light1, look.light1);
        LightScale(light2, look.light2);
        return;
    }
}

void FireflyBase::SelectLayer(int indexes) {
    if (!anim) return;
    const int layers = anim->LayerCount();
    // Weights are exclusive: the chosen layer gets 1 and the others 0. An index outside the range
    // would leave them all at 0.
    for (int i = 0; i < layers; ++i) anim->SetLayerWeight(i, i == indexes ? 1.0f : 0.0f);
}

void FireflyBase::LightScale(const Ref<GameObject>& x, float s) {
    if (!x) return;
    Transform& t = x->transform();
    t.SetLocalScale(glm::vec3(s, s, t.localScale().z));
}

}  // namespace glowwood
