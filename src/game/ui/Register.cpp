#include "game/ui/Register.h"

#include "game/ui/CheckIfCutSceneIsDone.h"
#include "game/ui/CutSkipTutorial.h"
#include "game/ui/SignTutorial.h"
#include "game/ui/Skip.h"
#include "game/ui/TutorialItem.h"
#include "game/ui/TutorialSigns.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterUiBehaviours(Registry& r) {
    r.add<TutorialSigns>("TutorialSigns");
    r.add<TutorialItem>("TutorialItem");
    r.add<SignTutorial>("SignTutorial");
    r.add<CheckIfCutSceneIsDone>("CheckIfCutSceneIsDone");
    r.add<Skip>("Skip");
    r.add<CutSkipTutorial>("CutSkipTutorial");
}

}  // namespace glowwood
