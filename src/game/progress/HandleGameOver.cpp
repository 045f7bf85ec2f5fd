#include "game/progress/HandleGameOver.h"

#include "game/player/PlayerHealth.h"
#include "platform/core/GameObject.h"

namespace glowwood {

void HandleGameOver::OnFrame() {
    // Only this scene's hearts count: a character of an earlier scene is gone.
    if (!canvasGameOver || !PlayerHealth::Instance) return;
    canvasGameOver->SetActive(PlayerHealth::Instance->health <= 0);
}

}  // namespace glowwood
