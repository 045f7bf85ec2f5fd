/*
 * Translates recorded pointer positions from one screen shape to another by way of canvas units,
 * then rewrites a whole replay with that mapping.
 */
#include "app/ReplayScreen.h"

#include "platform/render/Canvas.h"

namespace glowwood {

namespace {

constexpr float kCanvasHeight = 1080.0f;

// The canvas's width and the safe area's side margin on a screen, in canvas units.
glm::vec2 WidthAndSide(glm::vec2 screen) {
    // 1280x720 gives a width of 1920 and a ratio of 1.78, so the normal margin; 2400x1080 gives
    // 2400 and 2.22, so the phone margin.
    const float width = kCanvasHeight * screen.x / screen.y;
    return {width, width / kCanvasHeight > 1.9f ? Canvas::kPhoneSideMargin : Canvas::kMargin};
}

}  // namespace

glm::vec2 TouchOnScreen(glm::vec2 at, glm::vec2 from, glm::vec2 to) {
    if (from.x <= 0 || from.y <= 0 || to.x <= 0 || to.y <= 0 || from == to) return at;
    // From 1280x720 to 2400x1080, a touch at (700, 360) becomes (1050, 540) in canvas units, 90
    // right of the centre, and lands at (1290, 540).
    const glm::vec2 u = at * (kCanvasHeight / from.y);
    const glm::vec2 a = WidthAndSide(from), b = WidthAndSide(to);
    float x;
    if (u.x < a.x / 3)
        x = b.y + (u.x - a.y);
    else if (u.x > a.x * 2 / 3)
        x = b.x - b.y - (a.x - a.y - u.x);
    else
        x = b.x / 2 + (u.x - a.x / 2);
    return glm::clamp(glm::vec2(x, u.y) * (to.y / kCanvasHeight), glm::vec2(0.0f), to);
}

void MoveReplayToScreen(Replay& replay, glm::vec2 to) {
    const glm::vec2 from = replay.screen;
    auto move = [&](std::map<int64_t, std::vector<InputEvent>>& frames) {
        for (auto& [frame, events] : frames)
            for (InputEvent& e : events)
                if (e.type == InputEvent::Type::PointerDown ||
                    e.type == InputEvent::Type::PointerMove ||
                    e.type == InputEvent::Type::PointerUp)
                    e.position = TouchOnScreen(e.position, from, to);
    };
    move(replay.events);
    for (Replay::Section& part : replay.sections) move(part.events);
    // Set last: `from` was copied earlier, so every section is mapped from the same old screen.
    replay.screen = to;
}

}  // namespace glowwood
