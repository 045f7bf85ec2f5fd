#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldDrawable.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Small drawn shapes thrown out by an object: dust, sparks, puffs, swirls.
// Particles live in world space (they stay where they were thrown when the
// object moves on), each for its own lifetime, changing from the start colour
// and size to the end ones. The pool is made once (`maxParticles`), so a warm
// frame allocates nothing; when it is full new particles are dropped. The
// random spread comes from the look generator (Random::LookRange), so
// particles never change a choice of the game and replay alike for a seed.
//
// Directions and the spawn area are in the object's frame: a mirrored object
// (negative x scale) throws its particles the other way. Sizes and speeds are
// world units. Particles advance in game time (they stand still while the
// game is paused) and are dropped when the object is switched off.
class ParticleEmitter : public Behaviour, public WorldDrawable {
public:
    ShapeKind shape = ShapeKind::Ellipse;
    std::vector<glm::vec2> points;  // triangles and polygons, for a size of 1
    bool emitting = false;          // throw `rate` particles a second
    float rate = 0.0f;
    int burst = 0;  // thrown each time the emitter is switched on
    int maxParticles = 32;
    glm::vec2 lifetime{0.5f, 0.8f};  // seconds, from min to max
    glm::vec2 speed{0.5f, 1.5f};     // world units a second
    float angle = 90.0f;             // degrees from the object's x axis
    float spread = 360.0f;           // the full width of the cone, degrees
    glm::vec2 offset{0.0f, 0.0f};    // where they start, in the object's frame
    glm::vec2 area{0.0f, 0.0f};      // a box of that size around `offset`
    float ring = 0.0f;               // or a circle of that radius around it
    float radial = 0.0f;             // speed away from `offset` (below 0: towards it)
    glm::vec2 gravity{0.0f, 0.0f};   // world units a second squared
    float drag = 0.0f;               // speed lost: v' = -drag * v
    float orbit = 0.0f;              // degrees a second about the emitter
    glm::vec2 rotation{0.0f, 0.0f};  // the turn they start with, degrees, from min to max
    glm::vec2 spin{0.0f, 0.0f};      // degrees a second, from min to max
    glm::vec2 sizeStart{0.15f, 0.15f};
    glm::vec2 sizeEnd{0.05f, 0.05f};
    glm::vec2 scale{1.0f, 1.0f};  // each particle's size factor, from min to max
    float stretch = 0.0f;         // extra length along its motion per unit of speed
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float fadeIn = 0.0f;      // the first part of a life (0..1) it takes to appear
    float glow = 0.0f;        // a soft light this much wider around each
    float glowAlpha = 0.35f;  // the light's strength against the particle's alpha
    int sortOrder = 0;

    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float life;
        float rotation;  // degrees
        float spin;
        float scale;
    };

    // Throws `count` particles now (an animation event or a behaviour).
    void Emit(int count);
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    void Clear() { live_.clear(); }

    // Moves every particle on by `delta` seconds and throws what the rate
    // asks for; the particle system calls it once a frame.
    void Step(float delta);

    const std::vector<Particle>& particles() const { return live_; }
    // The colour and size of a particle as it is drawn now.
    Color ColorOf(const Particle& p) const;
    glm::vec2 SizeOf(const Particle& p) const;

    int DrawOrder() const override { return sortOrder; }
    void Draw(DrawList& list, const glm::mat3& view) const override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { live_.clear(); }

    static void Describe(Schema<ParticleEmitter>& s);

private:
    void Spawn(const glm::mat3& frame);

    std::vector<Particle> live_;
    float owed_ = 0.0f;  // particles the rate has asked for but not yet thrown
};

// Advances every emitter of the world once a frame, after the animators (so
// an animation that starts an emitter shows its first particles that frame).
class ParticleSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    int Order() const override { return 50; }
    void Animate(float delta) override;
    void SceneChanged() override;

    void Add(ParticleEmitter& e) { emitters_.push_back(Ref<ParticleEmitter>(e)); }

private:
    void Compact();
    std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace glowwood
