#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace glowwood {

class World;
struct Options;

// The window shapes every scene must hold at: 4:3, 16:9, a phone (19.5:9)
// and 21:9.
inline constexpr glm::ivec2 kLayoutScreens[] = {
    {1024, 768}, {1280, 720}, {2340, 1080}, {2560, 1080}};

// What is wrong with the screen of a loaded scene as it is now, one line
// each, naming the scene, the screen size and the object: a text that does
// not fit its box even at its smallest or leaves the screen, two buttons of
// one canvas that overlap, and an on-screen control of play that covers the
// character, an enemy or a hazard. The world's screen is Input::screenSize().
std::vector<std::string> LayoutProblems(World& world, const std::string& scene);

// `glowwood check --layout`: every scene at every shape of kLayoutScreens,
// a few frames after its start; 0 when nothing is wrong.
int CheckLayout(const Options& o);

}  // namespace glowwood
