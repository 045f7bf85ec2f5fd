#include "game/progress/Register.h"

#include "game/progress/GameClear.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterProgressBehaviours(Registry& r) { r.add<GameClear>("GameClear"); }

}  // namespace glowwood
