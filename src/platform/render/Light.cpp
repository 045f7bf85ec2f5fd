#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace glowwood {

namespace {

float Clamp01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN gives 0
}

}  // namespace

Color AmbientLight::Ambient() const {
    const float d = Clamp01(darkness);
    return {1.0f - d * (1.0f - Clamp01(tint.r)), 1.0f - d * (1.0f - Clamp01(tint.g)),
            1.0f - d * (1.0f - Clamp01(tint.b)), 1.0f};
}

void Light::Describe(Schema<Light>& s) {
    s.field("color", &Light::color)
        .field("radius", &Light::radius)
        .field("intensity", &Light::intensity)
        .field("flicker", &Light::flicker)
        .field("flickerSpeed", &Light::flickerSpeed)
        .field("offset", &Light::offset)
        .field("colorFrom", &Light::colorFrom)
        .check<std::string>([](const std::string& from) -> std::string {
            if (from.empty() || from == "sprite" || from == "glow") return "";
            return "expected \"\", \"sprite\" or \"glow\", found \"" + from + "\"";
        });
}

void Light::OnStart() {
    // Each light wobbles on its own: the phase comes from where it starts, so
    // a scene looks the same every time it is drawn.
    const glm::vec3 p = transform().position();
    const float h = std::sin(p.x * 12.9898f + p.y * 78.233f) * 43758.547f;
    phase_ = (h - std::floor(h)) * 6.2831853f;
}

Color Light::Emitted(double t) const {
    Color c = color;
    if (colorFrom == "sprite" || colorFrom == "glow") {
        if (const Sprite* s = gameObject().GetComponent<Sprite>()) {
            c = colorFrom == "sprite" ? s->color : s->glowColor;
        }
    }
    float k = std::max(intensity, 0.0f);
    if (flicker > 0.0f) {
        // Two slow waves that never line up: a wobble between 0 and 1.
        const double w = 6.283185307179586 * static_cast<double>(flickerSpeed) * t + phase_;
        const float wobble =
            static_cast<float>(0.5 + 0.3 * std::sin(w) + 0.2 * std::sin(2.37 * w + 1.3 * phase_));
        k *= 1.0f - Clamp01(flicker) * wobble;
    }
    return {Clamp01(c.r) * k, Clamp01(c.g) * k, Clamp01(c.b) * k, 1.0f};
}

}  // namespace glowwood
