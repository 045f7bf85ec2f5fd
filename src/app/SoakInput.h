#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace glowwood {

// Random input for the soak, one frame at a time: fingers going down (mostly
// on the buttons on screen), dragging and lifting, several at once; keys and
// gamepad buttons pressed and held for a while; the gamepad stick. The same
// seed and the same buttons on screen give the same events, so a soak can be
// run again to the frame where it failed.
class SoakInput {
public:
    // A button a finger can land on: its screen rectangle (bottom-left origin)
    // and the keys that press it.
    struct Target {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        std::vector<std::string> keys;
    };

    explicit SoakInput(uint64_t seed);

    // The events of the next frame.
    std::vector<InputEvent> Next(const std::vector<Target>& buttons, glm::vec2 screen);

    // A hash of every event made so far, and how many there were.
    uint64_t digest() const { return digest_; }
    int64_t eventCount() const { return eventCount_; }

    static constexpr int kMaxFingers = 4;
    static constexpr int kMaxKeys = 3;

private:
    struct Finger {
        int id;
        glm::vec2 at;
        int framesLeft;
    };
    struct HeldKey {
        std::string key;
        int framesLeft;
    };

    uint64_t Bits();
    int Below(int n);
    float Between(float lo, float hi);
    bool Chance(double p);
    glm::vec2 PointIn(glm::vec2 min, glm::vec2 max);
    int FreeFingerId() const;
    void Emit(std::vector<InputEvent>& out, InputEvent e);

    uint64_t state_;
    std::vector<Finger> fingers_;
    std::vector<HeldKey> keys_;
    uint64_t digest_ = 1469598103934665603ull;
    int64_t eventCount_ = 0;
};

}  // namespace glowwood
