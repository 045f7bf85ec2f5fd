#include "game/ui/Register.h"

#include "game/ui/AnimationEventManager.h"
#include "game/ui/CreditsPopUp.h"
#include "game/ui/HandleSNS.h"
#include "game/ui/PopUp.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterUiBehaviours(Registry& r) {
    r.add<PopUp>("PopUp");
    r.add<CreditsPopUp>("CreditsPopUp");
    r.add<HandleSNS>("HandleSNS");
    r.add<AnimationEventManager>("AnimationEventManager");
}

}  // namespace glowwood
