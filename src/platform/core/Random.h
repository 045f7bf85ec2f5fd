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
    static void Seed(uint64_t seed);

private:
    static std::mt19937_64& Engine();
};

}  // namespace glowwood
