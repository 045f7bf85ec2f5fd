#pragma once
#include <array>
#include <string_view>

#include "game/progress/Keys.h"

namespace glowwood {

// One look of the firefly companion: the stored "friends" word that picks it,
// the animation layer that draws it and the x/y scale of its two lights.
struct PetLook {
    std::string_view word;
    int layer;
    float light1;
    float light2;
};

// Pet i is drawn by layer i; its lights are 6 + 2i and 3 + 2i across. Any
// "friends" value not listed here (an empty one included) picks no look.
inline constexpr std::array<PetLook, 6> kPetLooks = {{
    {keys::kFriendsWords[0], 0, 6, 3},
    {keys::kFriendsWords[1], 1, 8, 5},
    {keys::kFriendsWords[2], 2, 10, 7},
    {keys::kFriendsWords[3], 3, 12, 9},
    {keys::kFriendsWords[4], 4, 14, 11},
    {keys::kFriendsWords[5], 5, 16, 13},
}};

}  // namespace glowwood
