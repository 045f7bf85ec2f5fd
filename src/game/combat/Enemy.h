#pragma once
#include "game/combat/ContactDamage.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The body of an ordinary enemy: touching it costs a heart and knocks the
// character away; the enemy stays and hurts again at the next touch.
class Enemy : public ContactDamage {
public:
    Enemy() : ContactDamage(false, false) {}

    static void Describe(Schema<Enemy>& s);
};

}  // namespace glowwood
