/*
 * Passes the ending's cues on to the objects that act on them: the fade goes to the ending and the
 * music, the scene changes to the world. Each receiver is looked up at the moment of the call, and
 * a missing one doesn't stop the other.
 */
#include "game/progress/EndAndNextScene.h"

#include "game/audio/BGMGameplay.h"
#include "game/progress/GameClear.h"
#include "game/progress/GameEnding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace glowwood {

void EndAndNextScene::Fade() {
    // The ending scene is built with both; say which one is missing if not.
    if (GameEnding::Instance)
        GameEnding::Instance->Fade();
    else
        Log::Line("EndAndNextScene on \"" + gameObject().name + "\": no GameEnding in the scene");
    if (BGMGameplay* music = world().FindFirst<BGMGameplay>())
        music->FadeBGM();
    else
        Log::Line("EndAndNextScene on \"" + gameObject().name + "\": no BGMGameplay in the scene");
}

void EndAndNextScene::NextScene(std::string sceneName) {
    world().LoadScene(std::move(sceneName));
    // The key becomes "chapter5page2", the last of chapter 5's three pages (0 to 2).
    GameClear::OpenChapterPages("5", "2");
}

void EndAndNextScene::EndGame(std::string sceneName) {
    world().LoadScene(std::move(sceneName));
}

}  // namespace glowwood
