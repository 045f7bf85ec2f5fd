/*
 * Hands the progress behaviours to a registry, pairing each class with a text name. The full class
 * definitions come from the headers included above, and the registry is supplied by the caller.
 */
#include "game/progress/Register.h"

#include "game/progress/ChaptersCanvas.h"
#include "game/progress/CompleteAll.h"
#include "game/progress/DevMode.h"
#include "game/progress/EndAndNextScene.h"
#include "game/progress/EndGame.h"
#include "game/progress/GameClear.h"
#include "game/progress/GameEnding.h"
#include "game/progress/GameSaveAndMoveScene.h"
#include "game/progress/HandleGameOver.h"
#include "game/progress/HandleStart.h"
#include "game/progress/LevelManager.h"
#include "game/progress/LevelSelect.h"
#include "game/progress/PageDoneMark.h"
#include "game/progress/ResetTheGame.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterProgressBehaviours(Registry& r) {
    // The type and the text are independent arguments: renaming a class leaves its registered name
    // unchanged unless the string is edited too. Here the two are spelled alike in every pair.
    r.add<GameClear>("GameClear");
    r.add<LevelManager>("LevelManager");
    r.add<LevelSelect>("LevelSelect");
    r.add<PageDoneMark>("PageDoneMark");
    r.add<ChaptersCanvas>("ChaptersCanvas");
    r.add<HandleStart>("HandleStart");
    r.add<HandleGameOver>("HandleGameOver");
    r.add<GameSaveAndMoveScene>("GameSaveAndMoveScene");
    r.add<EndGame>("EndGame");
    r.add<GameEnding>("GameEnding");
    r.add<EndAndNextScene>("EndAndNextScene");
    r.add<CompleteAll>("CompleteAll");
    r.add<ResetTheGame>("ResetTheGame");
    r.add<DevMode>("DevMode");
}

}  // namespace glowwood
