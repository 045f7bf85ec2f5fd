/*
 * Ends a page by switching canvases, stopping the player and recording progress. Run chains the
 * small pieces, which other behaviours also call on their own.
 */
#include "game/level/CompletionSteps.h"

#include "game/player/Player.h"
#include "game/progress/GameClear.h"

namespace glowwood {

// Some callers get here on every frame while their condition holds, so each step must stay
// repeatable; a toggle or counter added here would fire many times.
void CompletionSteps::Run(const std::string& chapter, const std::string& page,
                          const Ref<GameObject>& canvasController,
                          const Ref<GameObject>& canvasComplete,
                          const Ref<GameObject>& canvasHealthAndPause,
                          const Ref<GameObject>& canvasSwap) {
    Show(canvasComplete);
    Hide(canvasController);
    Hide(canvasHealthAndPause);
    Hide(canvasSwap);
    StopPlayer();
    Record(chapter, page);
}

void CompletionSteps::Show(const Ref<GameObject>& object) {
    if (object) object->SetActive(true);
}

// An object hidden here also counts as gone for ActivatePortal::Gone.
void CompletionSteps::Hide(const Ref<GameObject>& object) {
    if (object) object->SetActive(false);
}

void CompletionSteps::HideAll(const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& o : objects) Hide(o);
}

void CompletionSteps::StopPlayer() {
    if (!Player::instance) return;
    Player::instance->SetSpeed(0);
    Player::instance->SetJumpSpeed(0);
}

void CompletionSteps::Record(const std::string& chapter, const std::string& page) {
    GameClear::OpenChapterPages(chapter, page);
}

}  // namespace glowwood
