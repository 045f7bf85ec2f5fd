#pragma once
#include "game/combat/Carrier.h"

namespace glowwood {

// A support that carries the character while it stands on it.
class Woods : public Carrier {
protected:
    bool Carries(const std::string& tag) const override;
};

}  // namespace glowwood
