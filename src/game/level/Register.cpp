/*
 * Registers the level behaviours with a Registry, each type under a string equal to its class
 * name. One function holds the whole list, grouped by the part the behaviours play on a page. The
 * groups are for the reader: no line uses the result of another. A further behaviour takes its
 * header above and one add line below.
 */
#include "game/level/Register.h"

#include "game/level/ActivatePortal.h"
#include "game/level/BoxDust.h"
#include "game/level/Button.h"
#include "game/level/Chapter1Page3Elevator.h"
#include "game/level/Chapter2Page1Portal.h"
#include "game/level/Chapter2Page2Portal.h"
#include "game/level/Chapter2Page3Portal.h"
#include "game/level/Chapter2Page4Portal.h"
#include "game/level/Chapter2Page6Portal.h"
#include "game/level/Chapter3Portal1.h"
#include "game/level/Chapter4Complete.h"
#include "game/level/Clue.h"
#include "game/level/CompleteLevelOneButton.h"
#include "game/level/CompleteLevelThreeButtons.h"
#include "game/level/CompleteLevelTwoButton.h"
#include "game/level/DiactivateHealthAndLightOn.h"
#include "game/level/DiactivateSomethingWhenGetItem.h"
#include "game/level/HIdden.h"
#include "game/level/HandleActivePortal.h"
#include "game/level/HandleCompleteLastLevel.h"
#include "game/level/InteractButton.h"
#include "game/level/LCChapter5Page1.h"
#include "game/level/LookIfDoSomething.h"
#include "game/level/Portal.h"
#include "game/level/SetPiece.h"
#include "game/level/SignElevator.h"
#include "game/level/Tanda1.h"
#include "game/level/Tanda2.h"
#include "game/level/Tree.h"
#include "game/level/UnactivateCanvasWhenGreen.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The registry belongs to the caller; this function adds to it and keeps no state of its own.
void RegisterLevelBehaviours(Registry& r) {
    // Pressure buttons and page completion.
    r.add<Button>("Button");
    r.add<BoxDust>("BoxDust");
    r.add<SetPiece>("SetPiece");
    r.add<CompleteLevelOneButton>("CompleteLevelOneButton");
    r.add<CompleteLevelTwoButton>("CompleteLevelTwoButton");
    r.add<CompleteLevelThreeButtons>("CompleteLevelThreeButtons");
    // Derives from PageEnd and describes its fields through DescribePage, so it has none of its
    // own.
    r.add<LCChapter5Page1>("LCChapter5Page1");
    // Signs, elevators and lights.
    r.add<Tanda1>("Tanda1");
    // Tanda1 recomputes its colour on every frame, while Tanda2 changes only when its GreenTanda2
    // op is called.
    r.add<Tanda2>("Tanda2");
    // Shows the scene's own colours, so a Tanda1 watching this sign counts it as on only if that
    // green is exactly (0, 1, 0, 1).
    r.add<SignElevator>("SignElevator");
    r.add<Chapter1Page3Elevator>("Chapter1Page3Elevator");
    r.add<UnactivateCanvasWhenGreen>("UnactivateCanvasWhenGreen");
    // Portals and interaction.
    r.add<Portal>("Portal");
    // Portal calls this type's static ShowForPet for its own button, so a portal needs no
    // InteractButton beside it.
    r.add<InteractButton>("InteractButton");
    r.add<ActivatePortal>("ActivatePortal");
    r.add<HandleActivePortal>("HandleActivePortal");
    r.add<Chapter2Page1Portal>("Chapter2Page1Portal");
    r.add<Chapter2Page2Portal>("Chapter2Page2Portal");
    r.add<Chapter2Page3Portal>("Chapter2Page3Portal");
    r.add<Chapter2Page4Portal>("Chapter2Page4Portal");
    r.add<Chapter2Page6Portal>("Chapter2Page6Portal");
    r.add<Chapter3Portal1>("Chapter3Portal1");
    r.add<Chapter4Complete>("Chapter4Complete");
    // Chapter endings.
    r.add<Tree>("Tree");
    r.add<HandleCompleteLastLevel>("HandleCompleteLastLevel");
    r.add<DiactivateHealthAndLightOn>("DiactivateHealthAndLightOn");
    r.add<DiactivateSomethingWhenGetItem>("DiactivateSomethingWhenGetItem");
    // Cut-scene looks and hidden things.
    r.add<LookIfDoSomething>("LookIfDoSomething");
    r.add<Clue>("Clue");
    r.add<HIdden>("HIdden");
}

}  // namespace glowwood
