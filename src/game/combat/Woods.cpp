/*
 * Carries only objects tagged exactly Player; an object tagged Box is not taken along.
 */
#include "game/combat/Woods.h"

namespace glowwood {

bool Woods::Carries(const std::string& tag) const {
    return tag == "Player";
}

}  // namespace glowwood
