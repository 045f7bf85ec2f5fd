#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The on-screen controls at the size and opacity the player chose in the
// Settings: every frame each of `buttons` is scaled about its centre and the
// canvas it sits on (this object's) takes the opacity.
class ControlsLook : public Behaviour {
public:
    std::vector<Ref<GameObject>> buttons;

    static void Describe(Schema<ControlsLook>& s) { s.field("buttons", &ControlsLook::buttons); }
    void OnCreate() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    void Apply();
};

}  // namespace glowwood
