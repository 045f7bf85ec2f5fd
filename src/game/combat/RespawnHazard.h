#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Sequence.h"

namespace glowwood {

// The one hit-and-respawn code of spikes (Spike) and deadly hazards
// (OneHitDied). On a solid collision beginning with the character: a shake,
// the hearts taken, every box made heavy again (12), the character detached
// from any carrier, `deathFx` where it was hit; then, with hearts left, the
// character vanishes and comes back at `respawnPosition` after
// `timeToRespawn` seconds with `liveFx` and a shake. Both timed sequences
// read the hearts when their wait ends. They are run by an object of their
// own that nothing hides, rather than by the hazard or by the hearts, so that
// a hazard removed or switched off meanwhile (a spawned spike taken by a
// remover) or the hearts' canvas hidden at a page's end cannot leave the
// character hidden for good. The differences:
//
// |                      | Spike                          | OneHitDied             |
// |----------------------|--------------------------------|------------------------|
// | sounds on the hit    | "hitspikes" (1), "blood" (0.35)| none                   |
// | hearts taken         | one, never below 0             | ten                    |
// | at exactly 0 hearts  | death state                    | character to y = -1000 |
// | sound on coming back | "respawn2" (1)                 | none                   |
class RespawnHazard : public Behaviour {
public:
    TemplateRef deathFx;
    TemplateRef liveFx;
    Ref<GameObject> respawnPosition;
    float timeToRespawn = 0;
    // The character's object. A copy spawned from a template has none set; it
    // then takes the object that touched it.
    Ref<GameObject> player;

    void OnCollisionBegin(Collider& other) override;

protected:
    struct Rules {
        bool hitSounds;         // "hitspikes" and "blood" on the hit
        bool oneHeartAtATime;   // one heart, never below 0 (else ten)
        bool deathStateAtZero;  // death state at 0 (else moved far below)
        bool respawnSound;      // "respawn2" on coming back
    };
    static constexpr Rules kSpike{true, true, true, true};
    static constexpr Rules kOneHit{false, false, false, false};
    static constexpr float kFarBelow = -1000;
    static constexpr float kBoxWeight = 12;  // mass and gravity scale

    explicit RespawnHazard(Rules rules) : rules_(rules) {}

private:
    // Hearts left; a scene without hearts counts as having some.
    static int Hearts();
    static int TakeHearts(int health, bool oneHeartAtATime);
    // Everything they need is passed by value: they may outlive the hazard.
    static Sequence Respawn(float wait, bool sound, Ref<GameObject> character,
                            Ref<GameObject> respawnPosition);
    static Sequence Appear(World* world, float wait, TemplateRef liveFx, Ref<GameObject> character,
                           Ref<GameObject> respawnPosition);

    Rules rules_;
};

}  // namespace glowwood
