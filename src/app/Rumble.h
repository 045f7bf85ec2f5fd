#pragma once
#include <cstdint>
#include <optional>

namespace glowwood {

// When a gamepad shakes: the character losing hearts (a hit) or all of them
// (its death), read from the hearts once a frame. A rise (an item, a respawn,
// a new page) shakes nothing.
class RumbleWatch {
public:
    struct Shake {
        float low;   // the low-frequency motor, 0..1
        float high;  // the high-frequency motor, 0..1
        std::uint32_t milliseconds;
        bool operator==(const Shake&) const = default;
    };
    static constexpr Shake kHit{0.45f, 0.25f, 160};
    static constexpr Shake kDeath{1.0f, 0.7f, 650};

    // This frame's hearts (nullopt while there is no character) and the shake
    // they call for.
    std::optional<Shake> Frame(std::optional<int> hearts);

private:
    std::optional<int> last_;
};

}  // namespace glowwood
