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
// | Bomb              | yes                  | flight and fuse        |
class ContactDamage : public Behaviour {
public:
    TemplateRef fx;
    int knockBackX = 0;
    int knockBackY = 0;

    void OnCollisionBegin(Collider& other) override;

protected:
    explicit ContactDamage(bool destroyedByHit) : destroyedByHit_(destroyedByHit) {}
    // Destroys this object once; it does nothing more for the rest of the
    // frame in which it goes.
    void Remove();
    bool removed() const { return removed_; }

private:
    bool destroyedByHit_;
    bool removed_ = false;
};

}  // namespace glowwood
