#include "platform/core/Random.h"

namespace glowwood {

namespace {
// Keeps the look's sequence apart from the game's for the same seed.
constexpr uint64_t kLookSalt = 0x9e3779b97f4a7c15ull;
}  // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(1);
    return engine;
}

std::mt19937_64& Random::LookEngine() {
    static std::mt19937_64 engine(kLookSalt ^ 1);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
    LookEngine().seed(seed ^ kLookSalt);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Built by hand rather than with std::uniform_int_distribution so that a
    // replay gives the same choices on every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = Engine()(); while (x >= limit);
    return static_cast<int>(min + static_cast<int64_t>(x % span));
}

namespace {

float Between(std::mt19937_64& engine, float min, float max) {
    double unit = static_cast<double>(engine() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(min + (max - min) * unit);
}

}  // namespace

float Random::Range(float min, float max) {
    return Between(Engine(), min, max);
}

float Random::LookRange(float min, float max) {
    return Between(LookEngine(), min, max);
}

}  // namespace glowwood
