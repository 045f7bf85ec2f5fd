/*
 * Both public calls start the same sequence, which raises the overlay and restores the time scale
 * before it waits, then loads the scene. Restart takes the current scene's name when called, not
 * after the wait.
 */
#include "game/progress/LevelSelect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace glowwood {

void LevelSelect::OnCreate() {
    if (fadeIn) fadeIn->SetActive(false);
    Instance = Ref<LevelSelect>(this);
}

void LevelSelect::MoveSceneAndFadeIn(std::string scene) {
    StartSequence(MoveScene(kFadeSeconds, std::move(scene)));
}

void LevelSelect::Restart() {
    StartSequence(MoveScene(kFadeSeconds, world().SceneName()));
}

Sequence LevelSelect::MoveScene(float wait, std::string scene) {
    if (fadeIn) fadeIn->SetActive(true);
    Time::scale = 1;
    // The next scene's music is read while the screen fades.
    world().ReadAheadScene(scene);
    // `scene` is a by-value parameter, so the suspended coroutine still holds its own copy
    // afterwards.
    co_await Wait(wait);
    world().LoadScene(scene);
}

}  // namespace glowwood
