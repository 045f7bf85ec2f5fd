#include "game/progress/ResetTheGame.h"

#include "game/progress/SceneNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace glowwood {

void ResetTheGame::PopUpActive() {
    if (popup) popup->SetActive(true);
    for (const Ref<GameObject>& t : trails)
        if (t) t->SetActive(false);
}

void ResetTheGame::PopUpUnActive() {
    if (popup) popup->SetActive(false);
    for (const Ref<GameObject>& t : trails)
        if (t) t->SetActive(true);
}

void ResetTheGame::ResetGameData() {
    Store& store = Store::Current();
    store.DeleteAll();
    // The player confirmed: the reset is made durable at once, so that it
    // does not depend on the game being left through a path that saves.
    store.Save();
    world().LoadScene(std::string(scenes::kTutorial));
}

}  // namespace glowwood
