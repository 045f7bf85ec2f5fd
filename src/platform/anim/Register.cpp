/*
 * Makes Animator known to a Registry under the name "Animator".
 */
#include "platform/anim/Register.h"

#include "platform/anim/Animator.h"

namespace glowwood {

void RegisterAnimComponents(Registry& r) {
    r.add<Animator>("Animator");
}

}  // namespace glowwood
