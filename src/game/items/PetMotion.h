#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Particles.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly's flight on top of its pet animations, read from how it moves
// (it changes nothing the game reads): it turns to face where it flies,
// leans into its flight, and leaves a trail of sparks in its pet's colour
// (the colour its body wears now), thicker the faster it goes.
class PetMotion : public Behaviour {
public:
    Ref<GameObject> look;  // turned and leaned
    Ref<ParticleEmitter> trail;
    Ref<Sprite> body;         // whose colour the trail takes
    float lean = 22.0f;       // degrees at the most
    float fullSpeed = 10.0f;  // units a second
    float trailRate = 40.0f;  // sparks a second at full speed
    float idleRate = 3.0f;    // and hovering

    static void Describe(Schema<PetMotion>& s) {
        s.field("look", &PetMotion::look)
            .field("trail", &PetMotion::trail)
            .field("body", &PetMotion::body)
            .field("lean", &PetMotion::lean)
            .field("fullSpeed", &PetMotion::fullSpeed)
            .field("trailRate", &PetMotion::trailRate)
            .field("idleRate", &PetMotion::idleRate);
    }

    // Which way it faces (1 along x, -1 against) and its lean, degrees.
    float Facing() const { return facing_; }
    float Lean() const { return tilt_; }

    void OnStart() override;
    void OnFrame() override;

private:
    glm::vec2 last_{0.0f};
    float facing_ = 1.0f;
    float tilt_ = 0.0f;
};

}  // namespace glowwood
