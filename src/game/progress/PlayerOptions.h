#pragma once
#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/progress/Keys.h"
#include "platform/store/Store.h"

// The options of the Settings panel as the game reads them: each from its
// stored key, absent meaning the default, out-of-range values clamped.
namespace glowwood::options {

inline constexpr float kMinButtonSize = 0.75f, kMaxButtonSize = 1.5f;
inline constexpr float kMinButtonOpacity = 0.3f;
inline constexpr float kMinGameSpeed = 0.6f;

namespace detail {
// A stored float within [lo, hi]; `absent` when the key is missing or not a
// number, `zero` when it holds 0 (the store's reading of a missing float).
inline float Read(std::string_view key, float lo, float hi, float absent, float zero) {
    const Store& s = Store::Current();
    if (!s.HasKey(key)) return absent;
    const float v = s.GetFloat(key);
    if (!std::isfinite(v)) return absent;
    if (v == 0.0f) return zero;
    return std::clamp(v, lo, hi);
}
}  // namespace detail

inline bool ShakeOn() {
    return Store::Current().GetString(keys::kScreenShake) != keys::kFalse;
}
inline bool NoDamage() {
    return Store::Current().GetString(keys::kNoDamage) == keys::kTrue;
}
inline float MusicVolume() {
    return detail::Read(keys::kMusicVolume, 0, 1, 1, 0);
}
inline float SfxVolume() {
    return detail::Read(keys::kSfxVolume, 0, 1, 1, 0);
}
inline float ButtonSize() {
    return detail::Read(keys::kButtonSize, kMinButtonSize, kMaxButtonSize, 1, 1);
}
inline float ButtonOpacity() {
    return detail::Read(keys::kButtonOpacity, kMinButtonOpacity, 1, 1, kMinButtonOpacity);
}
inline float GameSpeed() {
    return detail::Read(keys::kGameSpeed, kMinGameSpeed, 1, 1, 1);
}

}  // namespace glowwood::options
