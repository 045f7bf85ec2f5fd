#pragma once
#include <string_view>

// The two scenes the game's code names itself; every other scene name comes
// from the scenes' buttons and animation events.
namespace glowwood::scenes {

// Where a reset of the whole game starts over.
inline constexpr std::string_view kTutorial = "Tutorial";
// Where a scene holding GameSaveAndMoveScene goes once the fifth pet is owned.
inline constexpr std::string_view kChapter5PageEnd = "Chapter5PageEnd";

}  // namespace glowwood::scenes
