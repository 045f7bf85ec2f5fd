#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Particles.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

class Player;

// The character's motion on top of its animations, read from what the
// character does (it changes nothing the game logic reads): it stretches
// with its speed in the air and squashes where it lands, springing back; it
// kicks up dust while it runs on the ground and a puff where it takes off or
// lands hard. `look` is the pivot at the feet that carries every drawn part.
class PlayerMotion : public Behaviour {
public:
    Ref<GameObject> look;
    Ref<ParticleEmitter> dust;  // a stream while running
    Ref<ParticleEmitter> puff;  // bursts at take-off and landing
    float stretch = 0.012f;     // height gained per unit of speed up or down in the air
    float maxStretch = 0.12f;
    float squash = 0.022f;  // height lost per unit of landing speed
    float maxSquash = 0.3f;
    float runDust = 1.5f;  // running faster than this (units a second) raises dust

    static constexpr float kSpring = 260.0f;  // the springing back
    static constexpr float kDamping = 17.0f;
    static constexpr float kHardLanding = 3.0f;  // units a second: a puff and a squash
    static constexpr float kTakeOff = 2.0f;

    // How much taller (above 0) or shorter (below) the look is now.
    float Squash() const { return amount_; }

    static void Describe(Schema<PlayerMotion>& s) {
        s.field("look", &PlayerMotion::look)
            .field("dust", &PlayerMotion::dust)
            .field("puff", &PlayerMotion::puff)
            .field("stretch", &PlayerMotion::stretch)
            .field("maxStretch", &PlayerMotion::maxStretch)
            .field("squash", &PlayerMotion::squash)
            .field("maxSquash", &PlayerMotion::maxSquash)
            .field("runDust", &PlayerMotion::runDust);
    }

    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Player> player_;
    Ref<RigidBody> body_;
    bool wasGrounded_ = true;
    float fastestFall_ = 0.0f;  // while in the air
    float amount_ = 0.0f;
    float rate_ = 0.0f;
};

}  // namespace glowwood
