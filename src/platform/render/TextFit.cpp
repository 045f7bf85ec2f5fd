/*
 * Finds the pixel size and line breaks at which a text fits its box. FitText splits the text at
 * newlines once, then lays it out again at falling sizes until the block fits or the smallest size
 * is reached. Each pass overwrites the lines and widths in `out`, so the caller sees the last one.
 * Measurements come from the TextRaster, and a failed one ends the fit with false.
 */
#include "platform/render/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextRaster.h"

namespace glowwood {

namespace {

// The pieces are views into `text`, which must outlive them. There is at least one: an empty text
// gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const size_t cut = text.find('\n');
        out.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) break;
        text = text.substr(cut + 1);
    }
    return out;
}

// Lays the lines out at one size: wraps where allowed and measures.
bool LayOut(TextRaster& raster, const std::vector<std::string_view>& paragraphs, int px, bool bold,
            bool wrap, float maxWidth, TextFitResult& out, std::string* error) {
    out.lines.clear();
    out.widths.clear();
    for (std::string_view para : paragraphs) {
        const int whole = raster.Measure(para, px, bold, error);
        if (whole < 0) return false;
        if (!wrap || whole <= maxWidth || para.find(' ') == std::string_view::npos) {
            out.lines.emplace_back(para);
            out.widths.push_back(whole);
            continue;
        }
        // Greedy: as many words on a line as fit; a word wider than the box
        // stands on a line of its own.
        std::string line;
        int lineWidth = 0;
        size_t at = 0;
        while (at <= para.size()) {
            size_t end = para.find(' ', at);
            if (end == std::string_view::npos) end = para.size();
            const std::string_view word = para.substr(at, end - at);
            at = end + 1;
            // Runs of spaces give empty words; skipping them leaves single spaces in a wrapped
            // paragraph, while one that fits keeps its spacing.
            if (word.empty()) continue;
            std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
            const int w = raster.Measure(tried, px, bold, error);
            if (w < 0) return false;
            if (w <= maxWidth || line.empty()) {
                line = std::move(tried);
                lineWidth = w;
            } else {
                out.lines.push_back(line);
                out.widths.push_back(lineWidth);
                line = std::string(word);
                lineWidth = raster.Measure(line, px, bold, error);
                if (lineWidth < 0) return false;
            }
        }
        // For a paragraph of nothing but spaces this adds an empty line, so it still takes up a
        // row.
        out.lines.push_back(line);
        out.widths.push_back(lineWidth);
    }
    return true;
}

}  // namespace

bool FitText(TextRaster& raster, std::string_view text, float wantedPixels, bool bold, bool wrap,
             float boxWidth, float boxHeight, TextFitResult& out, std::string* error) {
    const std::vector<std::string_view> paragraphs = SplitLines(text);
    const float maxPixels = static_cast<float>(TextRaster::kMaxSize);
    // A size above kMaxSize is laid out at kMaxSize and scaled up: 1024 wanted gives a stretch of
    // 2 and a size of 512, in a box halved to match.
    out.stretch = wantedPixels > maxPixels ? wantedPixels / maxPixels : 1.0f;
    const int wanted = std::clamp(static_cast<int>(std::lround(wantedPixels / out.stretch)), 1,
                                  TextRaster::kMaxSize);
    const int smallest = std::max(1, static_cast<int>(std::lround(wanted * kTextMinScale)));
    const bool sized = boxWidth > 0 && boxHeight > 0;
    // The box in the bitmaps' own pixels.
    const float w = boxWidth / out.stretch, h = boxHeight / out.stretch;
    int px = wanted;
    for (int step = 0; step < 32; ++step) {
        if (!LayOut(raster, paragraphs, px, bold, wrap, sized ? w : 1e9f, out, error)) return false;
        out.pixelSize = px;
        out.lineHeight = raster.LineHeight(px, bold, error);
        if (out.lineHeight <= 0) return false;
        // `widths` has an entry here, since SplitLines returns at least one paragraph and LayOut
        // adds at least one line for each.
        const int widest = *std::max_element(out.widths.begin(), out.widths.end());
        const float height =
            static_cast<float>(out.lineHeight * static_cast<int>(out.lines.size()));
        out.blockWidth = static_cast<float>(widest) * out.stretch;
        out.blockHeight = height * out.stretch;
        out.fits = !sized || (static_cast<float>(widest) <= w + 0.5f && height <= h + 0.5f);
        // True means the font worked, not that the text fits: at the smallest size the block may
        // still overflow, with `fits` false.
        if (out.fits || px <= smallest) return true;
        // Straight to the size the widest line or the height asks for, then
        // a step at a time (wrapping changes as the size does).
        float ratio =
            std::min(static_cast<float>(widest) > w ? w / static_cast<float>(widest) : 1.0f,
                     height > h ? std::sqrt(h / height) : 1.0f);
        // The height goes by a square root because smaller text may also wrap into fewer lines: at
        // size 40, a block twice the box's height gives a ratio of 0.707 and a next size of 28,
        // not 20. Taking at most px - 1 makes every step shrink.
        int next = std::min(px - 1, static_cast<int>(std::floor(static_cast<float>(px) * ratio)));
        if (ratio > 0.97f) next = px - 1;
        px = std::max(smallest, next);
    }
    return true;
}

}  // namespace glowwood
