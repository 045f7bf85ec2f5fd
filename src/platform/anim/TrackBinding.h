#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Ref.h"

namespace glowwood {

class Behaviour;
class GameObject;
struct FieldInfo;

// Where one animated property of one animator lives: the object found by the
// track's path, the component and the field's address. It holds references,
// so a target that is destroyed is noticed and looked up again.
class TrackBinding {
public:
    // Finds the property's target below `root`; false with the reason when
    // the object or its component is not there.
    bool Resolve(GameObject& root, const AnimProperty& p, std::string* why);
    // Whether the target found last is still there.
    bool Valid(const AnimProperty& p) const {
        return object_ && (!p.needsComponent() || component_);
    }
    // Moves the property towards `value` by `weight` (numbers and colours
    // blend, bools apply from a weight of 0.5).
    void Apply(const AnimProperty& p, const float* value, int dims, float weight);

private:
    Ref<GameObject> object_;
    Ref<Behaviour> component_;
    void* field_ = nullptr;
    // The field's follow-up after a write (a Watched field tells its owner).
    const FieldInfo* info_ = nullptr;
    // rotation.z: the angle last written and the rotation it gave, so that a
    // rotation nobody else touched is not decomposed again.
    float lastZ_ = 0;
    glm::quat lastRotation_{0, 0, 0, 0};
};

}  // namespace glowwood
