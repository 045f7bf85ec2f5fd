#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Starting over: a confirmation pop-up, and on confirmation every stored
// value is deleted and the game restarts at the tutorial.
class ResetTheGame : public Behaviour {
public:
    Ref<GameObject> popup;
    // Menu objects hidden while the pop-up is open.
    std::vector<Ref<GameObject>> trails;

    static void Describe(Schema<ResetTheGame>& s) {
        s.field("popup", &ResetTheGame::popup)
            .field("trails", &ResetTheGame::trails)
            .op("PopUpActive", &ResetTheGame::PopUpActive)
            .op("PopUpUnActive", &ResetTheGame::PopUpUnActive)
            .op("ResetGameData", &ResetTheGame::ResetGameData);
    }

    void PopUpActive();
    void PopUpUnActive();
    void ResetGameData();
};

}  // namespace glowwood
