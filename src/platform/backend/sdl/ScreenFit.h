#pragma once
#include <algorithm>
#include <glm/glm.hpp>

namespace glowwood {

// Where the game's screen sits in the window: scaled to fit the drawable area
// and centred, with bars where the shapes differ. The game's screen is the
// window's own size except while a replay is recorded or played, when it stays
// the size the replay was made for.
struct ScreenFit {
    glm::vec2 game{1280.0f, 720.0f};      // the game's screen, pixels
    glm::vec2 drawable{1280.0f, 720.0f};  // the window's drawable area, pixels

    float Scale() const {
        if (!(game.x > 0 && game.y > 0)) return 1.0f;
        return std::min(drawable.x / game.x, drawable.y / game.y);
    }
    glm::vec2 Offset() const { return (drawable - game * Scale()) * 0.5f; }

    // A game pixel (y down) to a drawable pixel (y down).
    glm::vec2 ToDrawable(glm::vec2 p) const { return p * Scale() + Offset(); }
    // A drawable pixel (y down) to the game's screen, from its bottom-left.
    glm::vec2 ToGame(glm::vec2 p) const {
        const float s = Scale();
        const glm::vec2 q = s > 0 ? (p - Offset()) / s : p;
        return {q.x, game.y - q.y};
    }
};

}  // namespace glowwood
