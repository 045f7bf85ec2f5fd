#include "app/WebPage.h"

#include <cctype>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/store/Store.h"
#endif

namespace glowwood {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 &&
                   HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool PlainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

std::string WebPage::Parameter(std::string_view query, std::string_view name) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const size_t eq = pair.find('=');
        if (Decode(pair.substr(0, eq)) != name) continue;
        return eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    }
    return {};
}

std::vector<std::string> WebPage::Arguments(std::string_view query, const std::string& assetDir,
                                            std::string* error) {
    std::vector<std::string> args = {"--data-dir", kDataDir};
    const std::string replay = Parameter(query, "replay");
    if (replay.empty()) return args;
    if (!PlainName(replay)) {
        if (error)
            *error = "page address: replay=\"" + replay +
                     "\" is not a replay name (letters, digits, _ and -); playing without it";
        return args;
    }
    args.push_back("--replay");
    args.push_back(assetDir + "/replays/" + replay + ".replay");
    return args;
}

void WebPage::GameEnded(int code) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (window.glowwood) window.glowwood.ended($0);
        },
        code);
#else
    (void)code;
#endif
}

}  // namespace glowwood

#ifdef __EMSCRIPTEN__
// Called by the page's script (web/glowwood-page.js).
extern "C" {

// A stored string of the running game ("" when absent).
EMSCRIPTEN_KEEPALIVE const char* glowwood_web_stored(const char* key) {
    static std::string value;
    value = glowwood::Store::Current().GetString(key ? key : "");
    return value.c_str();
}

// The scene on screen ("" before the first).
EMSCRIPTEN_KEEPALIVE const char* glowwood_web_scene() {
    static std::string name;
    glowwood::World* w = glowwood::World::CurrentOrNull();
    name = w ? w->SceneName() : std::string();
    return name.c_str();
}

// "x y" of the middle of the first active UI object named `name`, in the
// game's screen pixels from the top left ("" when there is none).
EMSCRIPTEN_KEEPALIVE const char* glowwood_web_find(const char* name) {
    static std::string at;
    at.clear();
    glowwood::World* w = glowwood::World::CurrentOrNull();
    glowwood::GameObject* o = w && name ? w->Find(name) : nullptr;
    auto* rect = o ? o->GetComponent<glowwood::RectTransform>() : nullptr;
    if (!rect) return at.c_str();
    glm::vec2 min, max;
    rect->ScreenRect(min, max);
    const glm::vec2 mid = (min + max) * 0.5f;
    at = std::to_string(mid.x) + " " + std::to_string(glowwood::Input::screenSize().y - mid.y);
    return at.c_str();
}

// Whether the first active UI button named `name` is held down (by a finger,
// the mouse or one of its keys).
EMSCRIPTEN_KEEPALIVE int glowwood_web_held(const char* name) {
    glowwood::World* w = glowwood::World::CurrentOrNull();
    glowwood::GameObject* o = w && name ? w->Find(name) : nullptr;
    auto* button = o ? o->GetComponent<glowwood::UIButton>() : nullptr;
    return button && button->held() ? 1 : 0;
}

// The page is going away or out of sight: what the game holds unsaved is
// written now (its folder is then copied to IndexedDB by the page).
EMSCRIPTEN_KEEPALIVE void glowwood_web_save() {
    glowwood::Store& store = glowwood::Store::Current();
    if (store.Dirty()) store.Save();
}

// The page's back navigation: the game's back key, pressed (down) or let go.
EMSCRIPTEN_KEEPALIVE void glowwood_web_back(int down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}
}
#endif
