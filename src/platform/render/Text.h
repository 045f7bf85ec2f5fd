#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/TextFit.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A line (or a few lines, split at '\n') of text inside its rectangle. The
// text keeps to its rectangle: a line too wide is wrapped at its spaces (unless
// `wrap` is off) and, while the block is still too big, the size steps down
// (to half the font size at the least). A block that would cross the screen's
// edge is moved inside it. `padding` keeps the text that far from the
// rectangle's left and right sides; a `backing` colour with some alpha draws a
// rounded plate behind the block, so the words stay readable over the world.
// Words in braces ("{jump}") name a control and show as the player's current
// device names it (Prompts).
class Text : public Behaviour {
public:
    std::string text;
    float fontSize = 48.0f;  // canvas units
    Color color;
    bool bold = false;
    std::string align = "center";  // "left", "center" or "right"
    bool wrap = true;
    float padding = 12.0f;  // canvas units, left and right
    Color backing{0, 0, 0, 0};

    static void Describe(Schema<Text>& s) {
        s.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("bold", &Text::bold)
            .field("align", &Text::align)
            .field("wrap", &Text::wrap)
            .field("padding", &Text::padding)
            .field("backing", &Text::backing);
    }

    // The last layout (the drawing keeps it while text and box stay the same).
    struct FitCache {
        std::string key;
        TextFitResult result;
    };
    FitCache fitCache;
};

}  // namespace glowwood
