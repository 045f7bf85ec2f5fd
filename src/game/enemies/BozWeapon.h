#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The last boss's weapon. The character walking into it: a shake, `fxPlayerHit`
// at the character, one heart less, the hurt sounds, the character's object
// switched off when that heart was its last (exactly 0), and a push of 3000
// away from the boss (none at the same x).
//
// One swing is one hit: the character has two colliders (its body and its
// push area) and the weapon reacts to the first of them only, until both have
// left it.
class BozWeapon : public Behaviour {
public:
    TemplateRef fxPlayerHit;
    Ref<GameObject> bos;
    Ref<GameObject> player;

    static void Describe(Schema<BozWeapon>& s) {
        s.field("fxPlayerHit", &BozWeapon::fxPlayerHit)
            .field("bos", &BozWeapon::bos)
            .field("player", &BozWeapon::player);
    }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

private:
    // The character's colliders inside the weapon now.
    std::vector<Ref<Collider>> inside_;
};

}  // namespace glowwood
