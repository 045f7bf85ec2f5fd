#pragma once
#include <cstdint>
#include <random>

namespace glowwood {

// Uniform choices for the game logic from one seedable generator.
class Random {
public:
    // A whole number in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A number in [min, max].
    static float Range(float min, float max);
    // Seeds the game's generator and, from the same seed, the look's.
    static void Seed(uint64_t seed);

    // A number in [min, max] for what only shows (particles, flicker). It comes
    // from a generator of its own, so drawing a look never changes a choice of
    // the game logic: a replay plays the same with or without them.
    static float LookRange(float min, float max);

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& LookEngine();
};

}  // namespace glowwood
