/*
 * Holds a recorded run of input as text, one setting or event per line, and hands out the events
 * of a frame. Parse takes the header first, then settings and events in file order; a "loaded"
 * line opens a section that receives the events after it. ToText writes the same words in an order
 * Parse accepts, and Load and Save put the two to work on files. The writer and the parser must
 * therefore change together.
 */
#include "platform/input/Replay.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace glowwood {

// Looks at the events before the first "loaded" line only; sections keep their own maps. A frame
// without events gets a shared empty list, so the caller can hold the reference without a copy
// being made.
const std::vector<InputEvent>& Replay::At(int64_t frame) const {
    static const std::vector<InputEvent> none;
    auto it = events.find(frame);
    return it == events.end() ? none : it->second;
}

namespace {
// Nine significant digits are enough for a float to be read back as the same value; 0.1f is
// written as 0.100000001.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Longer than any run (over six months at 60 frames a second), short enough
// that frame arithmetic never overflows.
constexpr int64_t kMaxFrame = 1'000'000'000'000;

// Whether `s` is well-formed UTF-8 (the stored settings a replay sets must
// be writable as JSON text).
bool Utf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        uint32_t cp;
        // The lead byte tells how many bytes follow (n) and gives the top bits of the code point;
        // each following byte adds six more. For C3 A9, n is 1 and cp starts as 3, then becomes 3
        // * 64 + 41 = 233, which is U+00E9.
        if ((c & 0xe0) == 0xc0) {
            n = 1, cp = c & 0x1fu;
        } else if ((c & 0xf0) == 0xe0) {
            n = 2, cp = c & 0x0fu;
        } else if ((c & 0xf8) == 0xf0) {
            n = 3, cp = c & 0x07u;
        } else {
            return false;
        }
        // The n following bytes must all be there: with two bytes left and n = 2, the sequence is
        // cut off. Checking first keeps the loop below inside the string.
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3fu);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n + 1;
    }
    return true;
}

// Whether a name can stand as one word on a line: white space would split it, and '#' would start
// a comment.
bool SafeToken(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#') return false;
    return true;
}
}  // namespace

namespace {
void WriteEvents(std::ostringstream& out, const std::map<int64_t, std::vector<InputEvent>>& events);
}

std::string Replay::ToText() const {
    std::ostringstream out;
    out << "glowwood-replay " << kVersion << "\n";
    out << "scene " << scene << "\n";
    out << "seed " << seed << "\n";
    out << "screen " << Num(screen.x) << " " << Num(screen.y) << "\n";
    for (auto& [k, v] : strings) out << "set " << k << " " << v << "\n";
    for (auto& [k, v] : floats) out << "setf " << k << " " << Num(v) << "\n";
    for (const std::string& k : expectKeys) out << "expect " << k << "\n";
    for (const std::string& a : achievements) out << "achievement " << a << "\n";
    if (seeds != 1) out << "seeds " << seeds << "\n";
    out << "frames " << frames << "\n";
    // The events of the first scene have to come before any "loaded" line, because Parse gives
    // every event after such a line to the latest section.
    WriteEvents(out, events);
    for (const Section& s : sections) {
        out << "loaded " << s.scene;
        if (s.seed) out << " seed " << *s.seed;
        out << "\n";
        WriteEvents(out, s.events);
    }
    return out.str();
}

namespace {
void WriteEvents(std::ostringstream& out,
                 const std::map<int64_t, std::vector<InputEvent>>& events) {
    for (auto& [frame, list] : events) {
        for (const InputEvent& e : list) {
            out << frame << " ";
            // Each word is one that Parse knows. An event type without a word here would leave a
            // bare frame number, which Parse refuses.
            switch (e.type) {
                case InputEvent::Type::KeyDown: out << "press " << e.key; break;
                case InputEvent::Type::KeyUp: out << "release " << e.key; break;
                case InputEvent::Type::PointerDown:
                    out << "touch " << e.pointer << " " << Num(e.position.x) << " " << Num(e.position.y);
                    break;
                case InputEvent::Type::PointerMove:
                    out << "drag " << e.pointer << " " << Num(e.position.x) << " " << Num(e.position.y);
                    break;
                case InputEvent::Type::PointerUp:
                    out << "lift " << e.pointer << " " << Num(e.position.x) << " " << Num(e.position.y);
                    break;
                case InputEvent::Type::Axis: out << "stick " << Num(e.value); break;
                case InputEvent::Type::AxisY: out << "stickv " << Num(e.value); break;
            }
            out << "\n";
        }
    }
}
}  // namespace

// Starts from a fresh Replay, so nothing of the caller's old one remains; after a failure `out`
// holds what was read before the bad line. Errors read "file:line: reason", with lines counted
// from 1.
bool Replay::Parse(const std::string& text, const std::string& file, Replay& out,
                   std::string* error) {
    out = Replay{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawHeader = false, sawFrames = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = file + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Checked before the comment is cut off, so comments must be UTF-8 as well.
        if (!Utf8(line)) return fail("not UTF-8 text");
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string first;
        // Blank lines and lines with only a comment are passed over before the header is asked
        // for, so comments may stand above it.
        if (!(words >> first)) continue;
        if (!sawHeader) {
            int version = 0;
            if (first != "glowwood-replay" || !(words >> version))
                return fail("expected the first line \"glowwood-replay 1\"");
            if (version != kVersion)
                return fail("replay version " + std::to_string(version) + " is not supported");
            sawHeader = true;
            continue;
        }
        std::string rest;
        // Reads the next word as the type of `v`. Once a read fails the stream stays failed, so
        // later reads on this line fail too.
        auto need = [&](auto& v) { return static_cast<bool>(words >> v); };
        if (first == "scene") {
            if (!need(out.scene)) return fail("expected a scene name after \"scene\"");
        } else if (first == "seed") {
            if (!need(out.seed)) return fail("expected a whole number after \"seed\"");
        } else if (first == "screen") {
            if (!need(out.screen.x) || !need(out.screen.y) || out.screen.x <= 0 || out.screen.y <= 0)
                return fail("expected a width and a height after \"screen\"");
        } else if (first == "set") {
            std::string k, v;
            if (!need(k)) return fail("expected a key after \"set\"");
            // The value is the rest of the line and may hold spaces or be empty. Only the one
            // space after the key is taken off the front: "set name  a b" gives " a b".
            std::getline(words, v);
            if (!v.empty() && v[0] == ' ') v.erase(0, 1);
            // "set sword true   # owned by now": the spaces before a comment are not the value.
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
                v.pop_back();
            out.strings.emplace_back(k, v);
        } else if (first == "setf") {
            std::string k;
            float v;
            if (!need(k) || !need(v)) return fail("expected a key and a number after \"setf\"");
            out.floats.emplace_back(k, v);
        } else if (first == "expect") {
            std::string k;
            if (!need(k)) return fail("expected a key after \"expect\"");
            out.expectKeys.push_back(k);
        } else if (first == "achievement") {
            std::string a;
            if (!need(a)) return fail("expected an achievement's title after \"achievement\"");
            out.achievements.push_back(a);
        } else if (first == "seeds") {
            if (!need(out.seeds) || out.seeds < 1 || out.seeds > 100)
                return fail("expected a number of seeds (1 to 100) after \"seeds\"");
        } else if (first == "loaded") {
            Section s;
            if (!need(s.scene) || !SafeToken(s.scene))
                return fail("expected a scene name after \"loaded\"");
            std::string word;
            // A failed read here means the line ended after the scene's name; the section then has
            // no seed of its own, and ToText writes none.
            if (words >> word) {
                uint64_t seed = 0;
                if (word != "seed" || !need(seed))
                    return fail("expected \"seed N\" or nothing after the scene's name");
                s.seed = seed;
            }
            if (words >> rest) return fail("unexpected \"" + rest + "\" at the end of the line");
            // This section stays the target of event lines until the next "loaded" line.
            out.sections.push_back(std::move(s));
        } else if (first == "frames") {
            if (!need(out.frames) || out.frames < 0 || out.frames > kMaxFrame)
                return fail("expected a frame count after \"frames\" (0 to " +
                            std::to_string(kMaxFrame) + ")");
            sawFrames = true;
        } else {
            // Whatever is not a keyword must be a frame number from its first character to its
            // last. "12x", "-5" and a number too large for int64_t all end up as an unknown line.
            int64_t frame = 0;
            auto [p, ec] = std::from_chars(first.data(), first.data() + first.size(), frame);
            if (ec != std::errc() || p != first.data() + first.size() || frame < 0)
                return fail("unknown line \"" + first + "\"");
            // The bound also keeps the sum for a missing "frames" line, further down, from
            // overflowing.
            if (frame > kMaxFrame)
                return fail("frame " + first + " is past the last one a replay may have (" +
                            std::to_string(kMaxFrame) + ")");
            std::string what;
            if (!need(what)) return fail("expected an event after the frame number");
            InputEvent e;
            if (what == "press" || what == "release") {
                if (!need(e.key) || !SafeToken(e.key)) return fail("expected a key name");
                e.type = what == "press" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            } else if (what == "touch" || what == "drag" || what == "lift") {
                if (!need(e.pointer) || !need(e.position.x) || !need(e.position.y))
                    return fail("expected a finger number and a position x y");
                e.type = what == "touch"  ? InputEvent::Type::PointerDown
                         : what == "drag" ? InputEvent::Type::PointerMove
                                          : InputEvent::Type::PointerUp;
            } else if (what == "stick" || what == "stickv") {
                if (!need(e.value)) return fail("expected a stick value");
                e.type = what == "stick" ? InputEvent::Type::Axis : InputEvent::Type::AxisY;
            } else {
                return fail("unknown event \"" + what + "\"");
            }
            // Leftover words are an error, so a mistyped event is reported instead of being half
            // read. The event then joins the end of its frame's list, so frames may come in any
            // order in the file while events of one frame keep theirs.
            if (words >> rest) return fail("unexpected \"" + rest + "\" at the end of the line");
            (out.sections.empty() ? out.events : out.sections.back().events)[frame].push_back(
                std::move(e));
        }
    }
    if (!sawHeader) return fail("empty file; expected \"glowwood-replay 1\"");
    if (out.scene.empty()) return fail("no \"scene\" line");
    if (!sawFrames) {
        // The default length below is worked out from the first scene's events alone, which says
        // nothing about the sections.
        if (!out.sections.empty()) return fail("a replay with \"loaded\" parts needs \"frames\"");
        // Without a length the run lasts until a second after the last event.
        out.frames = out.events.empty() ? 60 : out.events.rbegin()->first + 61;
    }
    return true;
}

bool Replay::Load(const std::filesystem::path& file, Replay& out, std::string* error) {
    // Read as raw bytes, so a file with CRLF line ends brings its '\r' along; the word reads skip
    // it as white space, and "set" trims it from the value.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), out, error);
}

bool Replay::Save(const std::filesystem::path& file, std::string* error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToText();
    // Written text may still sit in the stream's buffer. Flushing before the test brings a late
    // write error into the stream's state, where a failed open shows up too.
    out.flush();
    if (!out) {
        if (error) *error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace glowwood
