#include "app/SoakInput.h"

#include <algorithm>
#include <array>

namespace glowwood {

namespace {

// Keys the game reads itself (moving, the pause and back keys, the sound
// keys) and the gamepad's buttons. The keys of the buttons on screen are
// added to these each frame.
constexpr std::array<const char*, 22> kKeys = {
    "Left", "Right", "A", "D", "W", "Up",   "Space", "Return", "Escape", "F",        "I",
    "U",    "P",     "Q", "E", "J", "PadA", "PadB",  "PadX",   "PadY",   "PadStart", "PadBack"};

// Per frame: a new finger, a new key, a stick move. At 60 frames a second
// these give a few presses a second, about what a busy player does.
constexpr double kFingerDown = 0.05;
constexpr double kOnAButton = 0.75;
constexpr double kKeyDown = 0.03;
constexpr double kStickMove = 0.01;
constexpr double kFingerMove = 0.3;

}  // namespace

SoakInput::SoakInput(uint64_t seed) : state_(seed) {}

// splitmix64: small, fast and the same on every platform and library.
uint64_t SoakInput::Bits() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int SoakInput::Below(int n) {
    return n <= 1 ? 0 : static_cast<int>(Bits() % static_cast<uint64_t>(n));
}

float SoakInput::Between(float lo, float hi) {
    double unit = static_cast<double>(Bits() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(unit) * (hi - lo);
}

bool SoakInput::Chance(double p) {
    return static_cast<double>(Bits() >> 11) * (1.0 / 9007199254740992.0) < p;
}

glm::vec2 SoakInput::PointIn(glm::vec2 min, glm::vec2 max) {
    return {Between(min.x, max.x), Between(min.y, max.y)};
}

int SoakInput::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [id](const Finger& f) { return f.id == id; }))
            return id;
}

void SoakInput::Emit(std::vector<InputEvent>& out, InputEvent e) {
    auto mix = [this](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) digest_ = (digest_ ^ b[i]) * 1099511628211ull;
    };
    int type = static_cast<int>(e.type);
    mix(&type, sizeof type);
    mix(e.key.data(), e.key.size());
    mix(&e.pointer, sizeof e.pointer);
    mix(&e.position.x, sizeof e.position.x);
    mix(&e.position.y, sizeof e.position.y);
    mix(&e.value, sizeof e.value);
    ++eventCount_;
    out.push_back(std::move(e));
}

std::vector<InputEvent> SoakInput::Next(const std::vector<Target>& buttons, glm::vec2 screen) {
    std::vector<InputEvent> out;

    // Held fingers drag about (now and then off the edge) and lift when
    // their time is up.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (--it->framesLeft <= 0) {
            Emit(out, InputEvent::Up(it->id, it->at));
            it = fingers_.erase(it);
            continue;
        }
        if (Chance(kFingerMove)) {
            it->at += glm::vec2(Between(-12.0f, 12.0f), Between(-12.0f, 12.0f));
            it->at = glm::clamp(it->at, glm::vec2(-20.0f), screen + 20.0f);
            Emit(out, InputEvent::Move(it->id, it->at));
        }
        ++it;
    }
    if (static_cast<int>(fingers_.size()) < kMaxFingers && Chance(kFingerDown)) {
        glm::vec2 at;
        if (!buttons.empty() && Chance(kOnAButton)) {
            const Target& t = buttons[static_cast<size_t>(Below(static_cast<int>(buttons.size())))];
            at = PointIn(t.min, t.max);
        } else {
            at = PointIn(glm::vec2(0.0f), screen);
        }
        // Mostly taps; sometimes a long hold (running, charging, dragging).
        int hold = Chance(0.7) ? 2 + Below(12) : 20 + Below(160);
        Finger f{FreeFingerId(), at, hold};
        Emit(out, InputEvent::Down(f.id, f.at));
        fingers_.push_back(f);
    }

    for (auto it = keys_.begin(); it != keys_.end();) {
        if (--it->framesLeft <= 0) {
            Emit(out, InputEvent::KeyUp(it->key));
            it = keys_.erase(it);
        } else {
            ++it;
        }
    }
    if (static_cast<int>(keys_.size()) < kMaxKeys && Chance(kKeyDown)) {
        std::string key;
        std::vector<const std::string*> buttonKeys;
        for (const Target& t : buttons)
            for (const std::string& k : t.keys) buttonKeys.push_back(&k);
        if (!buttonKeys.empty() && Chance(0.5))
            key = *buttonKeys[static_cast<size_t>(Below(static_cast<int>(buttonKeys.size())))];
        else
            key = kKeys[static_cast<size_t>(Below(static_cast<int>(kKeys.size())))];
        bool held =
            std::any_of(keys_.begin(), keys_.end(), [&](const HeldKey& h) { return h.key == key; });
        if (!held) {
            int hold = Chance(0.6) ? 2 + Below(10) : 20 + Below(200);
            Emit(out, InputEvent::KeyDown(key));
            keys_.push_back({key, hold});
        }
    }

    if (Chance(kStickMove)) Emit(out, InputEvent::Stick(Chance(0.3) ? 0.0f : Between(-1.0f, 1.0f)));
    return out;
}

}  // namespace glowwood
