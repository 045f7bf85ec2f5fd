/*
 * Polls the quit key every frame through OnFrame, and on request switches on the leaving effects.
 * ToMainMenu loads no scene itself, and skips links that are empty.
 */
#include "game/progress/HandleStart.h"

#include "game/audio/GameplaySFX.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace glowwood {

void HandleStart::ToMainMenu() {
    for (const Ref<GameObject>& fx : startFX)
        if (fx) fx->SetActive(true);
    if (fade) fade->SetActive(true);
    if (GameplaySFX::instance) GameplaySFX::instance->PlaySfx("alert", 0.5f);
}

void HandleStart::ExitGamePhone() {
    if (Input::GetKeyDown("Escape")) world().Quit();
}

}  // namespace glowwood
