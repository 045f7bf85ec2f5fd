#include "platform/core/JsonText.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Excerpt.h"

namespace glowwood {

namespace {

// Line and column (1-based) of the byte at `index`.
void PlaceOf(const std::string& s, size_t index, JsonProblem& p) {
    index = std::min(index, s.size());
    p.line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < index; ++i) {
        if (s[i] == '\n') {
            ++p.line;
            lineStart = i + 1;
        }
    }
    p.column = index - lineStart + 1;
}

// The index of the bracket that nests one level deeper than `maxDepth`, or npos.
size_t TooDeep(const std::string& s, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The library's message without its "[json.exception...] " prefix and its
// "parse error at line L, column C: " (the place is given apart), and with the
// text it quotes ("last read: '...'", "parsing '...'") cut to an excerpt.
std::string Reason(const std::string& what) {
    std::string r = what;
    if (size_t cut = r.find("] "); cut != std::string::npos && r[0] == '[') r = r.substr(cut + 2);
    if (r.rfind("parse error", 0) == 0) {
        if (size_t colon = r.find(": "); colon != std::string::npos) r = r.substr(colon + 2);
    }
    // Quoted input runs from the first quote to the last.
    size_t open = r.find('\''), close = r.rfind('\'');
    if (open != std::string::npos && close > open) {
        std::string quoted = r.substr(open + 1, close - open - 1);
        r = r.substr(0, open + 1) + Excerpt(quoted) + r.substr(close);
    }
    return r;
}

}  // namespace

bool ParseJson(const std::string& text, int maxDepth, nlohmann::json& out, JsonProblem& problem) {
    problem = JsonProblem{};
    if (maxDepth > 0) {
        if (size_t at = TooDeep(text, maxDepth); at != std::string::npos) {
            PlaceOf(text, at, problem);
            problem.reason =
                "lists and objects nest deeper than " + std::to_string(maxDepth) + " levels";
            return false;
        }
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts the bytes read, the offending one included.
        PlaceOf(text, e.byte > 0 ? e.byte - 1 : 0, problem);
        problem.reason = Reason(e.what());
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400"): the library names the
        // number but not its place, so find it, as a number (not inside a
        // longer word or number).
        const std::string what = e.what();
        problem.reason = Reason(what);
        size_t open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            const std::string token = what.substr(open + 1, close - open - 1);
            auto edge = [](char c) {
                return !(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                         c == '+' || c == '"');
            };
            for (size_t at = text.find(token); at != std::string::npos;
                 at = text.find(token, at + 1)) {
                const size_t end = at + token.size();
                if ((at == 0 || edge(text[at - 1])) && (end == text.size() || edge(text[end]))) {
                    PlaceOf(text, at, problem);
                    break;
                }
            }
        }
        return false;
    }
}

}  // namespace glowwood
