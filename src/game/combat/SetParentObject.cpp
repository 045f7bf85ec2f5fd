/*
 * Limits what this carrier takes along to two exact, case-sensitive tags.
 */
#include "game/combat/SetParentObject.h"

namespace glowwood {

bool SetParentObject::Carries(const std::string& tag) const {
    return tag == "Box" || tag == "Player";
}

}  // namespace glowwood
