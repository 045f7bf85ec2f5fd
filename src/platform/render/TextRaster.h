#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"

struct _TTF_Font;

namespace glowwood {

// A line (or lines) of text as an RGBA8 bitmap: white where the glyphs are, the
// alpha being the glyph coverage, so the tint of the drawn quad gives its colour.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height pixels of r, g, b, a
};

// Turns text into bitmaps with SDL_ttf (no window or video needed) and keeps
// them by (text, size, bold), so a label that does not change is rasterized once.
// A text not asked for during kKeepFrames frames is forgotten by EndFrame().
class TextRaster {
public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMaxSize = 512;
    static constexpr int kKeepFrames = 120;

    explicit TextRaster(std::string regularFont = kRegularFont, std::string boldFont = kBoldFont);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // The bitmap of `text` (UTF-8; '\n' starts a new line) at `pixelSize` pixels
    // per em. Empty text gives a 0-wide bitmap one line high. Returns nullptr and
    // sets `error` (one line naming the font file) when the font cannot be used
    // or the size is outside 1..kMaxSize. The pointer stays valid until the entry
    // is forgotten (EndFrame, Clear).
    const TextBitmap* Render(std::string_view text, int pixelSize, bool bold, std::string* error);

    // The same bitmap as a texture of `list` (registered once per cached text;
    // a TextRaster serves one DrawList, the renderer's). 0 for empty text or an
    // error.
    TextureId Texture(DrawList& list, std::string_view text, int pixelSize, bool bold,
                      std::string* error);

    // The height of one line of text at that size (the height of every bitmap of
    // a single line), or 0 with `error` set.
    int LineHeight(int pixelSize, bool bold, std::string* error);

    // The width in pixels of one line of text at that size, measured without
    // drawing it; -1 with `error` set.
    int Measure(std::string_view line, int pixelSize, bool bold, std::string* error);

    // Ends a frame: forgets the texts not used in the last kKeepFrames frames and
    // releases their textures from `list`.
    void EndFrame(DrawList& list);
    // Forgets every text (releasing the textures from `list` when given).
    void Clear(DrawList* list);
    int CachedCount() const { return static_cast<int>(cache_.size()); }

private:
    struct Entry {
        TextBitmap bitmap;
        TextureId texture = 0;
        std::uint64_t lastUsed = 0;
    };

    _TTF_Font* Font(int pixelSize, bool bold, std::string* error);
    // The cache key of a text, built in a buffer that is reused, so that
    // looking up a cached text every frame allocates nothing.
    const std::string& Key(std::string_view text, int pixelSize, bool bold);

    std::string fontPath_[2];
    bool ready_ = false;
    std::string initError_;
    std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t frame_ = 0;
    std::string key_;
};

}  // namespace glowwood
