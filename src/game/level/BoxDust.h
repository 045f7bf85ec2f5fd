#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Particles.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A look on a pushable box: dust scrapes out from under it while it slides
// along the ground (thrown back against its motion) and puffs out where it
// drops onto something. It reads the box's body and changes nothing.
class BoxDust : public Behaviour {
public:
    Ref<ParticleEmitter> dust;
    float minSpeed = 0.4f;  // sliding faster than this (units a second) scrapes

    static constexpr float kDrop = 3.0f;  // landing faster than this puffs

    static void Describe(Schema<BoxDust>& s) {
        s.field("dust", &BoxDust::dust).field("minSpeed", &BoxDust::minSpeed);
    }

    void OnStart() override { body_ = Ref<RigidBody>(GetComponent<RigidBody>()); }
    void OnFrame() override;

private:
    Ref<RigidBody> body_;
    float fall_ = 0.0f;  // the fastest fall since it last rested
};

}  // namespace glowwood
