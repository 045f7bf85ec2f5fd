#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A line (or a few lines, split at '\n') of text inside its rectangle.
class Text : public Behaviour {
public:
    std::string text;
    float fontSize = 48.0f;  // canvas units
    Color color;
    bool bold = false;
    std::string align = "center";  // "left", "center" or "right"

    static void Describe(Schema<Text>& s) {
        s.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("bold", &Text::bold)
            .field("align", &Text::align);
    }
};

}  // namespace glowwood
