#pragma once
#include "game/combat/Carrier.h"

namespace glowwood {

// A moving support that carries the character and boxes resting on it.
class SetParentObject : public Carrier {
protected:
    bool Carries(const std::string& tag) const override;
};

}  // namespace glowwood
