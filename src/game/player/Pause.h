#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The pause switch the rest of the game consults, and the pause panel's
// actions. Pausing sets the time scale to 0, which freezes physics, frame
// time and every timed wait.
class Pause : public Behaviour {
public:
    Ref<GameObject> pausePanel;

    static inline bool pause = false;

    static void Describe(Schema<Pause>& s) {
        s.field("pausePanel", &Pause::pausePanel)
            .op("BtnPause", &Pause::BtnPause)
            .op("BtnQuit", &Pause::BtnQuit)
            .op("BtnHome", &Pause::BtnHome);
    }

    void OnCreate() override { pause = false; }
    void OnFrame() override;

    void BtnPause();
    void BtnQuit();
    void BtnHome(std::string mainMenu);
};

}  // namespace glowwood
