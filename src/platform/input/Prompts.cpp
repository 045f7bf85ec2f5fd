/*
 * Keeps one table for the whole program, from a token to its words for touch, keyboard and
 * gamepad, and puts those words into texts. Set fills the table, and Expand asks Find about each
 * braced token it meets.
 */
#include "platform/input/Prompts.h"

#include <cctype>
#include <map>

namespace glowwood {

namespace {
// Built on first use, so it is ready whenever Set is first called. The transparent std::less<>
// lets Find search by string_view without building a string.
std::map<std::string, Prompts::Names, std::less<>>& Table() {
    static std::map<std::string, Prompts::Names, std::less<>> table;
    return table;
}
}  // namespace

void Prompts::Set(const std::string& token, Names names) {
    Table()[token] = std::move(names);
}

void Prompts::Clear() {
    Table().clear();
}

// The pointer leads into the table: it survives the adding of other tokens, but not Clear.
const Prompts::Names* Prompts::Find(std::string_view token) {
    auto it = Table().find(token);
    return it == Table().end() ? nullptr : &it->second;
}

std::string Prompts::Expand(std::string_view text, Device device) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        std::string token(text.substr(open + 1, close - open - 1));
        // Only the first letter is lowered before the lookup, so "{Jump}" finds "jump"; a token
        // stored with a leading capital is not found from here.
        const bool capital = !token.empty() && std::isupper(static_cast<unsigned char>(token[0]));
        if (capital)
            token[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
        const Names* names = Find(token);
        if (!names) {
            out.append(text.substr(open, close + 1 - open));
        } else {
            std::string words = device == Device::Touch      ? names->touch
                                : device == Device::Keyboard ? names->keyboard
                                                             : names->gamepad;
            if (capital && !words.empty())
                words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
            out += words;
        }
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

}  // namespace glowwood
