#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A walking enemy that patrols a platform: every frame it probes the ground
// at `groundPoint` (at its leading foot, turning with it) and turns about on
// any frame the probe finds nothing, so it walks back where the ground ends.
// `facingRight` true walks towards negative x with the unturned look. Its
// walking speed is `speed` x the frame time.
class Enemy1 : public Behaviour {
public:
    int whatIsGround = 0;  // layer mask
    Ref<GameObject> groundPoint;
    float groundRadius = 0;
    bool grounded = false;
    float speed = 0;
    Ref<RigidBody> rig;
    bool facingRight = true;

    static void Describe(Schema<Enemy1>& s) {
        s.field("whatIsGround", &Enemy1::whatIsGround)
            .field("groundPoint", &Enemy1::groundPoint)
            .field("groundRadius", &Enemy1::groundRadius)
            .field("speed", &Enemy1::speed);
    }

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace glowwood
