#pragma once
#include "platform/core/Behaviour.h"

namespace glowwood {

// The firefly companion. While `swap` is set the player steers the firefly
// instead of the character.
class Fireflies : public Behaviour {
public:
    static inline bool swap = false;
};

}  // namespace glowwood
