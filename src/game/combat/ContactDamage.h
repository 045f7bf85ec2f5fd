#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneSource.h"

namespace glowwood {

// The one hit sequence of the ordinary dangers: an enemy's body, a falling
// object and a bomb. When a solid collision with the character begins it
// costs a heart, spawns `fx` at the character, shakes the camera, plays the
// hurt sounds, puts the character into the death state on its last heart and
// knocks it away from this object (none at exactly the same x). They differ
// only in what happens to themselves:
//
// | Behaviour         | destroyed by the hit | other behaviour        |
// |-------------------|----------------------|------------------------|
// | Enemy             | no (hurts again)     | none                   |
// | DestroyFallObject | yes                  | none                   |
// | Bomb              | yes                  | flight and fuse; grace |
//
// A bomb's hit gives the character a moment of grace (PlayerHealth::kBombGrace)
// in which no danger costs another heart.
class ContactDamage : public Behaviour {
public:
    TemplateRef fx;
    int knockBackX = 0;
    int knockBackY = 0;

    void OnCollisionBegin(Collider& other) override;

protected:
    // `startsGrace`: its hit gives the character a moment of grace (a bomb's).
    ContactDamage(bool destroyedByHit, bool startsGrace)
        : destroyedByHit_(destroyedByHit), startsGrace_(startsGrace) {}
    // Destroys this object once; it does nothing more for the rest of the
    // frame in which it goes.
    void Remove();
    bool removed() const { return removed_; }

private:
    bool destroyedByHit_;
    bool startsGrace_;
    bool removed_ = false;
};

}  // namespace glowwood
