#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Reveals a portal once its two watched objects are both gone (inactive or
// destroyed), in whatever order they went. It never hides the portal again.
class ActivatePortal : public Behaviour {
public:
    Ref<GameObject> portal;
    std::vector<Ref<GameObject>> items;  // the first two are watched

    static void Describe(Schema<ActivatePortal>& s) {
        s.field("portal", &ActivatePortal::portal)
            .field("items", &ActivatePortal::items)
            .atLeast(2);
    }

    void OnFrame() override;

    // Deactivated, or destroyed (a picked-up item may remove itself). A
    // reference the scene never set watches nothing and is never gone.
    static bool Gone(const Ref<GameObject>& object) {
        if (object.empty()) return false;
        return !object || !object->activeInHierarchy();
    }
};

}  // namespace glowwood
