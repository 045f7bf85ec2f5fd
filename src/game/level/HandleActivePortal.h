#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Reveals a portal once its watched object (a heart item) is gone (inactive
// or destroyed). It never hides the portal again.
class HandleActivePortal : public Behaviour {
public:
    Ref<GameObject> portal;
    Ref<GameObject> health;

    static void Describe(Schema<HandleActivePortal>& s) {
        s.field("portal", &HandleActivePortal::portal).field("health", &HandleActivePortal::health);
    }

    void OnFrame() override;
};

}  // namespace glowwood
