#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The relay the ending's animations and buttons call.
class EndAndNextScene : public Behaviour {
public:
    static void Describe(Schema<EndAndNextScene>& s) {
        s.op("Fade", &EndAndNextScene::Fade)
            .op("NextScene", &EndAndNextScene::NextScene)
            .loadsScene()
            .op("EndGame", &EndAndNextScene::EndGame)
            .loadsScene();
    }

    // Fades the ending picture and the level music.
    void Fade();
    // Loads the scene and records page 2 of chapter 5 as complete, in the
    // same call (whatever the scene's name).
    void NextScene(std::string sceneName);
    // Loads the scene; nothing is stored.
    void EndGame(std::string sceneName);
};

}  // namespace glowwood
