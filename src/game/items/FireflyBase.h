#pragma once
#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

class GameObject;
class World;
struct Touch;

// What both fireflies share: flying towards the first finger on the screen
// while steered, and wearing the pet look that "friends" names. Fireflies
// (the level companion) and FireflyTutorial (always steered) build on it.
class FireflyBase : public Behaviour {
public:
    static constexpr float kMoveSpeed = 500;
    // A finger closer than this to the firefly gives no direction: it hovers.
    static constexpr float kStillDistance = 1e-5f;

    Ref<Animator> anim;
    float moveSpeed = 0;
    Ref<RigidBody> rig;
    glm::vec3 direction{0.0f};
    glm::vec3 touchPosition{0.0f};
    bool swapPlayer = false;
    // Whether the arrows, WASD and the gamepad's left stick steer it too while
    // steered (the level firefly; the tutorial's shares the arrows with the
    // character). A finger on the screen comes first.
    bool steerWithKeys = false;
    Ref<GameObject> light1;
    Ref<GameObject> light2;

    // The finger that steers a steered firefly: the first one on the screen
    // that is not holding a UI button; none without one.
    static const Touch* SteeringTouch(const World& world);

protected:
    // Own animator and body, and the steering speed.
    void TakeOwnParts();
    // While steered, the first touch that moved or rested since the last
    // report sets the velocity towards it (a step that would pass it ends on
    // it instead); without one, the keys or the
    // stick (when steerWithKeys) set it in their direction at the same
    // speed; anything else stops the body.
    void MoveWhenTouch();
    // Applies the look of the stored "friends" value; an unknown or empty
    // value changes nothing.
    void SwitchFriends();
    void SelectLayer(int indexes);
    static void LightScale(const Ref<GameObject>& x, float s);
};

}  // namespace glowwood
