/*
 * Adds the control behaviours to the registry it is given, each under a string equal to its class
 * name. The names are plain literals, so renaming a class does not change the name it is
 * registered under.
 */
#include "game/controls/Register.h"

#include "game/controls/CostumizeCompleteLevel.h"
#include "game/controls/ControlsLook.h"
#include "game/controls/CostumizeController.h"
#include "game/controls/DefaultCostumize.h"
#include "game/controls/HandleCostumize.h"
#include "game/controls/HandleCostumizeSavePosition.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterControlsBehaviours(Registry& r) {
    r.add<HandleCostumize>("HandleCostumize");
    r.add<CostumizeController>("CostumizeController");
    r.add<HandleCostumizeSavePosition>("HandleCostumizeSavePosition");
    r.add<DefaultCostumize>("DefaultCostumize");
    r.add<CostumizeCompleteLevel>("CostumizeCompleteLevel");
    r.add<ControlsLook>("ControlsLook");
}

}  // namespace glowwood
