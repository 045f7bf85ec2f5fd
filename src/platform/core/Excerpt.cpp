/*
 * Shortens and flattens text that echoes outside input, so that messages stay readable however
 * long the input was. Excerpt keeps the start of a piece and ShortLine keeps both ends of a line,
 * each moving its cuts off the middle of a UTF-8 character. The quote and path cutters apply
 * Excerpt piece by piece, and ProblemLine runs both before bounding the joined line.
 * CollapseRepeats works on finished lines, comparing them with their numbers masked.
 */
#include "platform/core/Excerpt.h"

#include <algorithm>
#include <unordered_map>

namespace glowwood {

namespace {
// The largest n <= want at which `text` does not cut a UTF-8 sequence.
size_t Boundary(std::string_view text, size_t want) {
    // Continuation bytes have the form 10xxxxxx, so stepping back over them lands on a character's
    // first byte. With a two-byte character at bytes 47 and 48, a wanted cut at 48 becomes 47.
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
    // With max 400, keep is 395: 198 bytes of head, 5 of marker and 197 of tail. The head's cut
    // moves back and the tail's forward, so adjusting them can only shorten the result.
    const size_t head = Boundary(line, keep / 2 + keep % 2);
    size_t tail = line.size() - keep / 2;
    while (tail < line.size() && (static_cast<unsigned char>(line[tail]) & 0xc0) == 0x80) ++tail;
    return std::string(line.substr(0, head)) + std::string(kCut) + std::string(line.substr(tail));
}

std::string CutQuoted(std::string_view message, size_t max) {
    std::string out;
    out.reserve(std::min(message.size(), size_t{1024}));
    size_t i = 0;
    while (i < message.size()) {
        const size_t open = message.find('"', i);
        const size_t close = open == std::string_view::npos ? open : message.find('"', open + 1);
        // A quote without a partner leaves the rest as it is; in ProblemLine the final ShortLine
        // still bounds it.
        if (close == std::string_view::npos) {
            out.append(message.substr(i));
            break;
        }
        out.append(message.substr(i, open + 1 - i));
        out += Excerpt(message.substr(open + 1, close - open - 1), max);
        out += '"';
        i = close + 1;
    }
    return out;
}

std::string CutPath(std::string_view path, size_t max) {
    std::string out;
    size_t i = 0;
    // The test is <= so that the last part, even an empty one, gets its pass; i then becomes size
    // + 1 and ends the loop.
    while (i <= path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string_view::npos) slash = path.size();
        out += Excerpt(path.substr(i, slash - i), max);
        if (slash < path.size()) out += '/';
        i = slash + 1;
    }
    return out;
}

std::string ProblemLine(std::string_view file, std::string_view path, std::string_view message) {
    return ShortLine(std::string(file) + ": " + (path.empty() ? std::string("/") : CutPath(path)) +
                         ": " + CutQuoted(message),
                     kMaxProblemLine);
}

std::vector<std::string> CollapseRepeats(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::vector<size_t> repeats;
    std::unordered_map<std::string, size_t> seen;  // the line's shape -> its place in `out`
    for (const std::string& line : lines) {
        // The file's name stays as it is: two files are two problems.
        const size_t body = line.find(": ");
        // A line without ": " has no file name to protect, so its numbers are masked from the
        // start.
        std::string shape = line.substr(0, body == std::string::npos ? 0 : body);
        for (size_t i = shape.size(); i < line.size(); ++i) {
            const bool digit = line[i] >= '0' && line[i] <= '9';
            if (!digit) {
                // Each run of digits becomes one '#', so "a.json: /objects/3: x" and "a.json:
                // /objects/12: x" share the shape "a.json: /objects/#: x".
                shape += line[i];
            } else if (shape.empty() || shape.back() != '#') {
                shape += '#';
            }
        }
        auto [it, fresh] = seen.emplace(std::move(shape), out.size());
        if (fresh) {
            out.push_back(line);
            repeats.push_back(0);
        } else {
            ++repeats[it->second];
        }
    }
    // The counts are added last, so the lines kept are whole until all repeats are known.
    for (size_t i = 0; i < out.size(); ++i)
        if (repeats[i] > 0) out[i] += " (and " + std::to_string(repeats[i]) + " more like it)";
    return out;
}

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            // Bytes of multi-byte characters are negative where char is signed; the cast below
            // keeps them from being taken for control characters.
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace glowwood
