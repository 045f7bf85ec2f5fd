#include "platform/scene/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace glowwood {

bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
                  std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = label + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    try {
        out = nlohmann::json::parse(s);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        if (!error) return false;
        // Turn the byte offset into a line and column.
        size_t at = std::min<size_t>(e.byte, s.size());
        int line = 1, col = 1;
        for (size_t i = 0; i + 1 < at; ++i) {
            if (s[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        size_t cut = what.find("parse error");
        *error = label + ":" + std::to_string(line) + ":" + std::to_string(col) + ": not valid JSON (" +
                 (cut == std::string::npos ? what : what.substr(cut)) + ")";
        return false;
    }
}

}  // namespace glowwood
