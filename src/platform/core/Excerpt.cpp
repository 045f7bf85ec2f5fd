#include "platform/core/Excerpt.h"

namespace glowwood {

namespace {
// The largest n <= want at which `text` does not cut a UTF-8 sequence.
size_t Boundary(std::string_view text, size_t want) {
    size_t n = want;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xc0) == 0x80) --n;
    return n;
}
}  // namespace

std::string Excerpt(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    return std::string(text.substr(0, Boundary(text, max))) + "...";
}

std::string ShortLine(std::string_view line, size_t max) {
    constexpr std::string_view kCut = " ... ";
    if (line.size() <= max || max < kCut.size() + 2) return std::string(line);
    const size_t keep = max - kCut.size();
    const size_t head = Boundary(line, keep / 2 + keep % 2);
    size_t tail = line.size() - keep / 2;
    while (tail < line.size() && (static_cast<unsigned char>(line[tail]) & 0xc0) == 0x80) ++tail;
    return std::string(line.substr(0, head)) + std::string(kCut) + std::string(line.substr(tail));
}

}  // namespace glowwood
