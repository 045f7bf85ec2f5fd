#pragma once
#include <cstdint>
#include <string>

namespace glowwood {

class World;

// One line about the running game, for writing and checking replays by hand:
// the frame, the scene, where the character and the firefly are, how fast the
// character goes, its hearts, and the camera. `glowwood run --trace N` prints
// one every N frames on stdout.
std::string TraceLine(const World& world, int64_t frame);

}  // namespace glowwood
