/*
 * Watches its own sprite's colour and takes control from the player while it is green.
 */
#include "game/level/UnactivateCanvasWhenGreen.h"

#include "game/level/CompletionSteps.h"
#include "game/level/PuzzleColors.h"

namespace glowwood {

void UnactivateCanvasWhenGreen::OnStart() {
    sr = Ref<Sprite>(GetComponent<Sprite>());
}

void UnactivateCanvasWhenGreen::OnFrame() {
    if (!IsPureGreen(sr)) return;
    // Repeated on each green frame, so controls shown again in between are hidden again.
    CompletionSteps::StopPlayer();
    CompletionSteps::HideAll(canvasControllers);
}

}  // namespace glowwood
