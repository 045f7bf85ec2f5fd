#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneSource.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An ordinary enemy's hit points: every touch of the sword ("Sword" tag)
// costs one; at exactly 0 the enemy dies with `deathfx` and its sounds. One
// that starts at 0 or below never dies by the sword.
class EnemyHealth : public Behaviour {
public:
    int health = 0;
    TemplateRef deathfx;

    static void Describe(Schema<EnemyHealth>& s) {
        s.field("health", &EnemyHealth::health).field("deathfx", &EnemyHealth::deathfx);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
