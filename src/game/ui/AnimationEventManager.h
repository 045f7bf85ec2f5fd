#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A relay for animation events: load a scene, hide the animated object (how
// a cut-scene or tutorial animation ends itself), shake the camera.
class AnimationEventManager : public Behaviour {
public:
    static void Describe(Schema<AnimationEventManager>& s) {
        s.op("NextScene", &AnimationEventManager::NextScene)
            .loadsScene()
            .op("EndTutorial", &AnimationEventManager::EndTutorial)
            .op("MakeItInvisible", &AnimationEventManager::MakeItInvisible)
            .op("Shake", &AnimationEventManager::Shake)
            .op("ShortShake", &AnimationEventManager::ShortShake);
    }

    void NextScene(std::string scene);
    void EndTutorial();
    void MakeItInvisible() { EndTutorial(); }
    void Shake();
    void ShortShake();
};

}  // namespace glowwood
