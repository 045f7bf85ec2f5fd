#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glowwood {

class TextRaster;

// How a text is laid into its box: the pixel size it is drawn at and its
// lines after wrapping.
struct TextFitResult {
    int pixelSize = 0;               // the size drawn (at most TextRaster::kMaxSize)
    float stretch = 1.0f;            // the bitmaps' scale beyond kMaxSize
    std::vector<std::string> lines;  // empty lines kept (a blank line of the text)
    std::vector<int> widths;         // pixels of each line at pixelSize, before stretch
    int lineHeight = 0;              // pixels of one line at pixelSize, before stretch
    // Whether the whole block lies inside the box at pixelSize.
    bool fits = true;
    float blockWidth = 0;  // pixels, stretch included
    float blockHeight = 0;
};

// The smallest share of its own size a text is shrunk to before it is let
// out of its box.
inline constexpr float kTextMinScale = 0.5f;

// Lays `text` ('\n' starts a new line) into a box of boxWidth x boxHeight
// screen pixels: at the wanted size each line that is too wide is wrapped
// at its spaces (when `wrap`); while the block is still too wide or too tall
// the size steps down, to kTextMinScale of the wanted size at the least. A
// box with no width or height takes the text at its wanted size. False, with
// `error`, when the font cannot be used.
bool FitText(TextRaster& raster, std::string_view text, float wantedPixels, bool bold, bool wrap,
             float boxWidth, float boxHeight, TextFitResult& out, std::string* error);

}  // namespace glowwood
