#pragma once
#include "platform/scene/Reflection.h"

namespace glowwood {

// Registers the animation components (Animator) with their fields and
// operations, for scenes, button bindings and animation events.
void RegisterAnimComponents(Registry& r);

}  // namespace glowwood
