#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The fading scene change of the level buttons and the restart button: the
// fade overlay goes up, the time scale goes back to 1 (so a change started
// from the paused game still runs its wait), and 2.5 s later the scene loads.
class LevelSelect : public Behaviour {
public:
    static constexpr float kFadeSeconds = 2.5f;

    Ref<GameObject> fadeIn;

    // The most recently created one; nothing in the game reads it.
    static inline Ref<LevelSelect> Instance;

    static void Describe(Schema<LevelSelect>& s) {
        s.field("fadeIn", &LevelSelect::fadeIn)
            .op("MoveSceneAndFadeIn", &LevelSelect::MoveSceneAndFadeIn)
            .op("Restart", &LevelSelect::Restart);
    }

    void OnCreate() override;

    void MoveSceneAndFadeIn(std::string scene);
    // Reloads the scene that is current when it is pressed.
    void Restart();

private:
    // Each call runs once; a second call during the wait runs alongside, and
    // the first to finish loads its scene.
    Sequence MoveScene(float wait, std::string scene);
};

}  // namespace glowwood
