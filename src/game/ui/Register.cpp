/*
 * Enters the UI behaviours into the registry, pairing each class with a string equal to its name.
 * Every class added here has a static Describe, which lists the fields and operations it
 * publishes.
 */
#include "game/ui/Register.h"

#include "game/ui/CheckIfCutSceneIsDone.h"
#include "game/ui/CutSkipTutorial.h"
#include "game/ui/SignTutorial.h"
#include "game/ui/Skip.h"
#include "game/ui/TutorialItem.h"
#include "game/ui/TutorialSigns.h"
#include "game/ui/AnimationEventManager.h"
#include "game/ui/ApplyPlayerOptions.h"
#include "game/ui/BossHealthBar.h"
#include "game/ui/OptionSwitch.h"
#include "game/ui/TutorialPushZone.h"
#include "game/ui/CreditsPopUp.h"
#include "game/ui/HandleSNS.h"
#include "game/ui/PopUp.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A new behaviour needs its header included above, since `add` is a template that takes the class
// itself, and a line here. The name is a separate string, so renaming a class does not change it.
void RegisterUiBehaviours(Registry& r) {
    r.add<TutorialSigns>("TutorialSigns");
    r.add<TutorialItem>("TutorialItem");
    r.add<SignTutorial>("SignTutorial");
    r.add<CheckIfCutSceneIsDone>("CheckIfCutSceneIsDone");
    r.add<Skip>("Skip");
    r.add<CutSkipTutorial>("CutSkipTutorial");
    r.add<PopUp>("PopUp");
    r.add<CreditsPopUp>("CreditsPopUp");
    r.add<HandleSNS>("HandleSNS");
    r.add<AnimationEventManager>("AnimationEventManager");
    r.add<ApplyPlayerOptions>("ApplyPlayerOptions");
    r.add<OptionSwitch>("OptionSwitch");
    r.add<BossHealthBar>("BossHealthBar");
    r.add<TutorialPushZone>("TutorialPushZone");
}

}  // namespace glowwood
