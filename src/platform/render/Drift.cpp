/*
 * Moves an object along a path computed from its total running time. OnStart must record the start
 * position and phase before OnFrame uses them. Every frame sets the position afresh as start plus
 * Offset, so rounding does not build up.
 */
#include "platform/render/Drift.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace glowwood {

namespace {

constexpr double kTau = 6.283185307179586;

// Wraps v into [-size / 2, size / 2) (no wrapping for a size of 0 or less).
double Wrap(double v, double size) {
    // The negated test also leaves v alone for a NaN size. With size 10, 7 becomes -3 and 5
    // becomes -5.
    if (!(size > 0)) return v;
    return v - size * std::floor(v / size + 0.5);
}

}  // namespace

void Drift::OnStart() {
    start_ = transform().localPosition();
    const float h = std::sin(start_.x * 12.9898f + start_.y * 78.233f) * 43758.547f;
    phase_ = (h - std::floor(h)) * static_cast<float>(kTau);
}

glm::vec2 Drift::Offset(double t) const {
    const double w = period > 0 ? kTau * t / period : 0.0;
    const double x = fall.x * t + amplitude.x * std::sin(w + phase_);
    const double y = fall.y * t + amplitude.y * std::sin(1.31 * w + 1.7 * phase_);
    return {static_cast<float>(Wrap(x, wrap.x)), static_cast<float>(Wrap(y, wrap.y))};
}

float Drift::Angle(double t) const {
    const double w = period > 0 ? kTau * t / period : 0.0;
    return static_cast<float>(swing * std::sin(w + 0.5 * phase_));
}

void Drift::OnFrame() {
    time_ += Time::delta;
    const glm::vec2 d = Offset(time_);
    transform().SetLocalPosition({start_.x + d.x, start_.y + d.y, start_.z});
    // Without swing the object keeps its own rotation.
    if (swing != 0) transform().SetLocalEulerAngles({0, 0, Angle(time_)});
}

}  // namespace glowwood
