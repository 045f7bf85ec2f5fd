#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// How dark a scene is where no light reaches. Without one (or at darkness 0)
// the world shows exactly as drawn and there is no light pass at all.
//
// The light of the unlit world is 1 - darkness * (1 - tint) per channel: at
// darkness 1 the dark takes the tint's colour, at 0.5 it is halfway there.
class AmbientLight : public Behaviour {
public:
    float darkness = 0;               // 0..1
    Color tint{0.05f, 0.07f, 0.16f, 1};  // the colour of the deepest dark

    // The light every point gets before any Light adds to it.
    Color Ambient() const;

    static void Describe(Schema<AmbientLight>& s) {
        s.field("darkness", &AmbientLight::darkness).field("tint", &AmbientLight::tint);
    }
};

// A soft round light around its object: it adds color * intensity at its
// centre, falling off smoothly to nothing at `radius` (world units, scaled
// with the object, so a scaled object throws a wider or oval light). It lights
// what the sprites drew under it, never the UI.
//
// `flicker` makes it breathe: its intensity dips by up to that fraction, in a
// slow wobble of about `flickerSpeed` dips a second (each light its own, from
// where it starts). `colorFrom` "sprite" or "glow" takes the colour from the
// object's sprite (its colour or glow colour) instead of `color`, so a sign or
// a pet's firefly throws the light of what it shows.
class Light : public Behaviour {
public:
    Color color{1, 0.9f, 0.6f, 1};
    float radius = 3;
    float intensity = 1;
    float flicker = 0;
    float flickerSpeed = 1;
    glm::vec2 offset{0, 0};
    std::string colorFrom;

    void OnStart() override;

    // The light's colour times its intensity and flicker at game time `t`,
    // each channel clamped to 0..1 first (alpha unused).
    Color Emitted(double t) const;

    static void Describe(Schema<Light>& s);

private:
    float phase_ = 0;
};

}  // namespace glowwood
