#include "game/player/Pause.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace glowwood {

void Pause::OnFrame() {
    if (pausePanel) pausePanel->SetActive(pause);
    // The phone's back key arrives as Escape; it only ever pauses.
    if (Input::GetKeyDown("Escape")) {
        pause = true;
        Time::scale = 0;
    }
}

void Pause::BtnPause() {
    pause = !pause;
    Time::scale = pause ? 0.0f : 1.0f;
}

void Pause::BtnQuit() {
    world().Quit();
}

void Pause::BtnHome(std::string mainMenu) {
    world().LoadScene(std::move(mainMenu));
}

}  // namespace glowwood
