/*
 * Simulates and draws the particles of each emitter. An emitter registers with ParticleSystem when
 * created; once a frame Animate drops dead references and calls Step on the active ones. Step ages
 * and moves the live particles, then throws new ones through Emit and Spawn, which turn the
 * object's frame into world positions and velocities. Draw changes nothing and derives colour and
 * size from each particle's age.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"

namespace glowwood {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The object's world frame as seen along the screen axis (x and y axes and
// the origin), as the sprites are drawn.
glm::mat3 FrameOf(const Transform& t) {
    // Keeps the x and y parts of the two axes and of the translation, as a 2D affine matrix whose
    // third column is the origin.
    const glm::mat4 m = t.LocalToWorld();
    return glm::mat3(m[0][0], m[0][1], 0.0f, m[1][0], m[1][1], 0.0f, m[3][0], m[3][1], 1.0f);
}

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// "Scale, then rotate, then move" in world units; the view takes it on to
// the screen.
glm::mat3 Place(glm::vec2 at, float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return glm::mat3(c, s, 0.0f, -s, c, 0.0f, at.x, at.y, 1.0f);
}

Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEmitter::Describe(Schema<ParticleEmitter>& s) {
    s.field("shape", &ParticleEmitter::shape)
        .field("points", &ParticleEmitter::points)
        .field("emitting", &ParticleEmitter::emitting)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("angle", &ParticleEmitter::angle)
        .field("spread", &ParticleEmitter::spread)
        .field("offset", &ParticleEmitter::offset)
        .field("area", &ParticleEmitter::area)
        .field("ring", &ParticleEmitter::ring)
        .field("radial", &ParticleEmitter::radial)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("orbit", &ParticleEmitter::orbit)
        .field("rotation", &ParticleEmitter::rotation)
        .field("spin", &ParticleEmitter::spin)
        .field("sizeStart", &ParticleEmitter::sizeStart)
        .field("sizeEnd", &ParticleEmitter::sizeEnd)
        .field("scale", &ParticleEmitter::scale)
        .field("stretch", &ParticleEmitter::stretch)
        .field("colorStart", &ParticleEmitter::colorStart)
        .field("colorEnd", &ParticleEmitter::colorEnd)
        .field("fadeIn", &ParticleEmitter::fadeIn)
        .field("glow", &ParticleEmitter::glow)
        .field("glowAlpha", &ParticleEmitter::glowAlpha)
        .field("sortOrder", &ParticleEmitter::sortOrder)
        .op("Emit", &ParticleEmitter::Emit)
        .op("Play", &ParticleEmitter::Play)
        .op("Stop", &ParticleEmitter::Stop);
}

void ParticleEmitter::OnCreate() {
    // A negative limit would become a huge size_t, hence the max.
    live_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    world().System<ParticleSystem>().Add(*this);
}

void ParticleEmitter::OnEnable() {
    // Drops the fraction left from before, so each switch-on starts its rate from zero.
    owed_ = 0.0f;
    if (burst > 0) Emit(burst);
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0) return;
    // Read once, as the whole batch is thrown from the same place. Spawning stops at maxParticles
    // and the rest of count is lost.
    const glm::mat3 frame = FrameOf(transform());
    for (int i = 0; i < count && static_cast<int>(live_.size()) < maxParticles; ++i) Spawn(frame);
}

void ParticleEmitter::Spawn(const glm::mat3& frame) {
    glm::vec2 local = offset;
    // A ring takes precedence over the area and puts particles on the circle itself, not inside
    // it.
    if (ring > 0.0f) {
        local += Rotate({ring, 0.0f}, Random::LookRange(0.0f, 360.0f));
    } else {
        local += glm::vec2(Random::LookRange(-0.5f, 0.5f) * area.x,
                           Random::LookRange(-0.5f, 0.5f) * area.y);
    }
    const glm::vec2 at = glm::vec2(frame * glm::vec3(local, 1.0f));
    // The direction goes through the object's axes (mirroring included) and
    // is then made a unit again: speeds are world units.
    const float heading = angle + Random::LookRange(-0.5f, 0.5f) * spread;
    // The third component of 0 leaves the object's position out of the direction.
    glm::vec2 dir = glm::vec2(frame * glm::vec3(Rotate({1.0f, 0.0f}, heading), 0.0f));
    const float length = glm::length(dir);
    // An object scaled to zero has no direction; its particles then start without this part of the
    // speed.
    dir = length > 0.0f ? dir / length : glm::vec2(0.0f);
    Particle p;
    p.position = at;
    p.velocity = dir * Random::LookRange(speed.x, speed.y);
    if (radial != 0.0f) {
        // Both points are in world space. A particle that starts exactly at offset has no outward
        // direction and gets no radial speed.
        const glm::vec2 out = at - glm::vec2(frame * glm::vec3(offset, 1.0f));
        const float far = glm::length(out);
        if (far > 0.0f) p.velocity += out / far * radial;
    }
    p.age = 0.0f;
    // The floor keeps age / life in ColorOf and SizeOf from dividing by zero.
    p.life = std::max(Random::LookRange(lifetime.x, lifetime.y), 1e-3f);
    p.rotation = Random::LookRange(rotation.x, rotation.y);
    p.spin = Random::LookRange(spin.x, spin.y);
    p.scale = Random::LookRange(scale.x, scale.y);
    live_.push_back(p);
}

void ParticleEmitter::Step(float delta) {
    if (delta <= 0.0f) return;
    // Age first, so a particle lives exactly its lifetime.
    for (size_t i = 0; i < live_.size();) {
        Particle& p = live_[i];
        p.age += delta;
        if (p.age >= p.life) {
            // Fills the gap with the last particle instead of shifting the rest, so order is not
            // kept. The index stays put because the particle moved in has not been stepped yet.
            p = live_.back();
            live_.pop_back();
            continue;
        }
        p.velocity += gravity * delta;
        // The exponential gives the same slowing however time is cut into frames, and a long frame
        // cannot reverse the motion. Drag 2 over 0.5 seconds leaves about 37% of the speed.
        if (drag > 0.0f) p.velocity *= std::exp(-drag * delta);
        p.position += p.velocity * delta;
        p.rotation += p.spin * delta;
        ++i;
    }
    if (orbit != 0.0f && !live_.empty()) {
        // The centre is where the emitter is now, so orbiting particles follow a moving object.
        const glm::vec2 centre = glm::vec2(FrameOf(transform()) * glm::vec3(offset, 1.0f));
        for (Particle& p : live_) {
            p.position = centre + Rotate(p.position - centre, orbit * delta);
            // The velocity turns by the same angle, so the motion keeps its direction relative to
            // the centre.
            p.velocity = Rotate(p.velocity, orbit * delta);
        }
    }
    if (emitting && rate > 0.0f) {
        // Whole particles are thrown and the fraction is carried over. At rate 20 and 0.02 seconds
        // a frame, owed_ goes 0.4, 0.8, 1.2: the third frame throws one and keeps 0.2. Particles
        // dropped by a full pool are not owed again.
        owed_ += rate * delta;
        const int now = static_cast<int>(owed_);
        owed_ -= static_cast<float>(now);
        // Comes after the movement, so new particles keep age 0 and their starting place until the
        // next step.
        Emit(now);
    }
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    const float t = p.age / p.life;
    Color c = Mix(colorStart, colorEnd, t);
    // Multiplies the blended alpha: with fadeIn 0.2, a particle at 0.05 of its life shows a
    // quarter of it.
    if (fadeIn > 0.0f && t < fadeIn) c.a *= t / fadeIn;
    return c;
}

glm::vec2 ParticleEmitter::SizeOf(const Particle& p) const {
    const float t = p.age / p.life;
    glm::vec2 size = (sizeStart + (sizeEnd - sizeStart) * t) * p.scale;
    // Only x grows, because Draw turns the x axis along the velocity.
    if (stretch > 0.0f) size.x += glm::length(p.velocity) * stretch;
    return size;
}

void ParticleEmitter::Draw(DrawList& list, const glm::mat3& view) const {
    for (const Particle& p : live_) {
        const Color c = ColorOf(p);
        if (!(c.a > 0.0f)) continue;
        const glm::vec2 size = SizeOf(p);
        // A stretched particle lies along its motion.
        float turn = p.rotation;
        if (stretch > 0.0f && glm::length(p.velocity) > 0.0f)
            turn = std::atan2(p.velocity.y, p.velocity.x) / kDegrees;
        const glm::mat3 toScreen = view * Place(p.position, turn);
        if (glow > 0.0f) {
            // Drawn before the shape so that it lies beneath it. Adding twice glow to the size
            // widens it by glow on each side.
            Color g = c;
            g.a = c.a * glowAlpha;
            Shapes::Glow(list, toScreen, size + glm::vec2(2.0f * glow), g);
        }
        const ShapeStyle style(c);
        if ((shape == ShapeKind::Polygon || shape == ShapeKind::Triangle) && points.size() >= 3) {
            // Its points are for a size of 1.
            const glm::mat3 sized =
                toScreen * glm::mat3(size.x, 0.0f, 0.0f, 0.0f, size.y, 0.0f, 0.0f, 0.0f, 1.0f);
            RenderSystem::DrawShape(list, shape, sized, {1.0f, 1.0f}, 0.0f, &points, style);
        } else {
            // A polygon with fewer than three points has no outline to draw, so an ellipse stands
            // in; a triangle stays a triangle, drawn at size without points.
            const ShapeKind kind = shape == ShapeKind::Polygon ? ShapeKind::Ellipse : shape;
            RenderSystem::DrawShape(list, kind, toScreen, size, std::min(size.x, size.y) * 0.3f,
                                    nullptr, style);
        }
    }
}

void ParticleSystem::Compact() {
    // In place: no allocation.
    emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(),
                                   [](const Ref<ParticleEmitter>& e) { return !e; }),
                    emitters_.end());
}

void ParticleSystem::Animate(float delta) {
    Compact();
    for (size_t i = 0; i < emitters_.size(); ++i) {
        // Compact has just removed the empty references, so each one left can be dereferenced.
        ParticleEmitter& e = *emitters_[i];
        if (e.isActiveAndEnabled()) e.Step(delta);
    }
}

void ParticleSystem::SceneChanged() {
    // Lets go of emitters that went with the old scene without waiting for the next Animate.
    Compact();
}

}  // namespace glowwood
