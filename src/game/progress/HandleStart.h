#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The start screen. The back key (Escape) quits; leaving for the main menu
// switches on the effects and the fade, whose own animations load the next
// scene.
class HandleStart : public Behaviour {
public:
    Ref<GameObject> fade;
    std::vector<Ref<GameObject>> startFX;

    static void Describe(Schema<HandleStart>& s) {
        s.field("fade", &HandleStart::fade)
            .field("startFX", &HandleStart::startFX)
            .op("ToMainMenu", &HandleStart::ToMainMenu)
            .op("ExitGamePhone", &HandleStart::ExitGamePhone);
    }

    void OnFrame() override { ExitGamePhone(); }

    void ToMainMenu();
    // Quits if the back key went down this frame.
    void ExitGamePhone();
};

}  // namespace glowwood
