#pragma once
#include "platform/core/Behaviour.h"

namespace glowwood {

// A cut-scene look: takes the camera to what a green button opened. While
// `cutting` is set the camera's target is left as the look set it.
class LookIfDoSomething : public Behaviour {
public:
    static inline bool cutting = false;
};

}  // namespace glowwood
