#include "platform/scene/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace glowwood {

namespace {

// "LINE:COLUMN" of the byte before `at` (1-based, as the parser counts).
std::string Place(const std::string& s, size_t at) {
    at = std::min(at, s.size());
    int line = 1, col = 1;
    for (size_t i = 0; i + 1 < at; ++i) {
        if (s[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// The offset just past the bracket that nests one level too deep, or 0.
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
            if (++depth > maxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

}  // namespace

bool ParseJsonText(const std::string& s, const std::string& label, nlohmann::json& out,
                   std::string* error) {
    if (size_t at = TooDeep(s, kMaxJsonDepth)) {
        if (error)
            *error = label + ":" + Place(s, at + 1) + ": lists and objects nest deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(s);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        if (!error) return false;
        std::string what = e.what();
        size_t cut = what.find("parse error");
        *error = label + ":" + Place(s, e.byte) + ": not valid JSON (" +
                 (cut == std::string::npos ? what : what.substr(cut)) + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any field ("1e400") is refused here too.
        if (error) {
            std::string what = e.what();
            size_t cut = what.find("] ");
            if (cut != std::string::npos) what = what.substr(cut + 2);
            // The parser names the number but not its place: find it.
            std::string place;
            size_t open = what.find('\''), close = what.rfind('\'');
            if (open != std::string::npos && close > open + 1)
                if (size_t at = s.find(what.substr(open + 1, close - open - 1));
                    at != std::string::npos)
                    place = ":" + Place(s, at + 2);
            *error = label + place + ": not valid JSON (" + what + ")";
        }
        return false;
    }
}

bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
                  std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = label + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), label, out, error);
}

}  // namespace glowwood
