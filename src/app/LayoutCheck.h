#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace glowwood {

class GameObject;
class World;
struct Options;

// The window shapes every scene must hold at: 4:3, 16:9, a phone (19.5:9)
// and 21:9.
inline constexpr glm::ivec2 kLayoutScreens[] = {
    {1024, 768}, {1280, 720}, {2340, 1080}, {2560, 1080}};

// Something an on-screen control must not cover at a page's start: the
// character, an enemy, a boss or a hazard, found by the behaviours that make
// it one (what hurts the character: contact damage, spikes, a boss's weapon),
// else by its tag. `what` names its kind ("the hazard"). A part of such a
// thing (a child) is not listed apart: the thing's picture holds it.
struct WatchedThing {
    GameObject* object;
    const char* what;
};
std::vector<WatchedThing> WatchedThings(World& world);

// What is wrong with the screen of a loaded scene as it is now, one line
// each, naming the scene, the screen size and the object: a text that does
// not fit its box even at its smallest or leaves the screen, a button that
// leaves the screen, two buttons shown together that overlap (of one canvas or
// of two; while a panel is open, of the panel), and an on-screen control of
// play that covers the character, an enemy or a hazard. The world's screen is Input::screenSize().
std::vector<std::string> LayoutProblems(World& world, const std::string& scene);

// The same for every panel of the scene (a ModalPanel: a menu, a pop-up, an
// item's message), each opened in turn as the game opens it and closed again:
// its texts and buttons, named "in the panel ...".
std::vector<std::string> PanelProblems(World& world, const std::string& scene);

// `glowwood check --layout`: every scene at every shape of kLayoutScreens,
// a few frames after its start; 0 when nothing is wrong.
int CheckLayout(const Options& o);

}  // namespace glowwood
