/*
 * Maps a slider between a screen position, a number in the Store and the anchors of its fill and
 * knob. SetFromScreen turns an x into a value, Set rounds and saves it, and Show reads it back
 * through Value to place the parts.
 */
#include "platform/render/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/UISystem.h"
#include "platform/store/Store.h"

namespace glowwood {

void UISlider::OnCreate() {
    world().System<UISystem>();
    Show();
}

float UISlider::Value() const {
    const Store& s = Store::Current();
    // `min` may be above `max` for a reversed slider, but std::clamp needs its bounds in order.
    const float lo = std::min(min, max), hi = std::max(min, max);
    if (key.empty() || !s.HasKey(key)) return std::clamp(defaultValue, lo, hi);
    const float v = s.GetFloat(key);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : std::clamp(defaultValue, lo, hi);
}

void UISlider::Set(float value) {
    const float lo = std::min(min, max), hi = std::max(min, max);
    if (!std::isfinite(value)) return;
    // Steps count from the lower bound: with 0..1 and a step of 0.25, 0.6 becomes 0.5.
    if (step > 0) value = lo + std::round((value - lo) / step) * step;
    value = std::clamp(value, lo, hi);
    // A float that prints short in the settings file (0.7, not 0.70000005).
    value = std::round(value * 1000.0f) / 1000.0f;
    if (!key.empty()) {
        Store& s = Store::Current();
        s.SetFloat(key, value);
        s.Save();
    }
    Show();
}

void UISlider::SetFromScreen(float x) {
    const RectTransform* r = gameObject().GetComponent<RectTransform>();
    if (!r) return;
    glm::vec2 lo, hi;
    r->ScreenRect(lo, hi);
    // Written as a negation so that NaN edges are turned away along with an empty width.
    if (!(hi.x > lo.x)) return;
    const float t = std::clamp((x - lo.x) / (hi.x - lo.x), 0.0f, 1.0f);
    Set(min + t * (max - min));
}

void UISlider::Show() {
    const float span = max - min;
    // Also holds for a reversed range: min 10, max 0 and value 4 give -6 / -10 = 0.6.
    const float t = span != 0 ? std::clamp((Value() - min) / span, 0.0f, 1.0f) : 0.0f;
    if (fill) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {t, 1};
    }
    if (knob) {
        knob->anchorMin = {t, 0.5f};
        knob->anchorMax = {t, 0.5f};
    }
}

}  // namespace glowwood
