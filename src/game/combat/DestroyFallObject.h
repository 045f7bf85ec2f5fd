#pragma once
#include "game/combat/ContactDamage.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A falling object: touching it costs a heart and knocks the character away,
// and the object goes. One that lands elsewhere stays where it lies.
class DestroyFallObject : public ContactDamage {
public:
    DestroyFallObject() : ContactDamage(true, false) {}

    static void Describe(Schema<DestroyFallObject>& s);
};

}  // namespace glowwood
