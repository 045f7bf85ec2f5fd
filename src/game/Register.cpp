#include "game/Register.h"

#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterGameBehaviours(Registry& r) {
    (void)r;
}

}  // namespace glowwood
