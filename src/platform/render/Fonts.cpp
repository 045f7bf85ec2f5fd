/*
 * Finds the regular and bold font files once each and remembers the answers in one function-local
 * State. A lookup tries the set folder first and then asks fontconfig through Match. SetFolder
 * discards both answers, so the next lookup searches again.
 */
#include "platform/render/Fonts.h"

#include <system_error>

#ifdef GLOWWOOD_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace glowwood {

namespace fs = std::filesystem;

namespace {
struct State {
    fs::path folder;
    bool found[2] = {false, false};
    std::string path[2];
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Fonts::SetFolder(fs::path folder) {
    S() = State{};
    S().folder = std::move(folder);
}

std::string Fonts::Match(const std::string& family, bool bold) {
#ifdef GLOWWOOD_FONTCONFIG
    // A configuration of its own, destroyed after the one question: nothing
    // of fontconfig stays behind in the process.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch: they apply the configured aliases and fill
    // in properties the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it is copied into out before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return out;
#else
    (void)family;
    (void)bold;
    return {};
#endif
}

const std::string& Fonts::Path(bool bold) {
    State& s = S();
    const int i = bold ? 1 : 0;
    if (s.found[i]) return s.path[i];
    // Set before the search, so an empty result is remembered too and a failed search is not
    // repeated.
    s.found[i] = true;
    std::error_code ec;
    if (!s.folder.empty()) {
        const fs::path own = s.folder / (bold ? kBoldFile : kRegularFile);
        // With ec given, a file system error counts as not found instead of throwing.
        if (fs::is_regular_file(own, ec)) return s.path[i] = own.string();
    }
    s.path[i] = Match("DejaVu Sans", bold);
    return s.path[i];
}

const std::string& Fonts::Regular() {
    return Path(false);
}

const std::string& Fonts::Bold() {
    return Path(true);
}

}  // namespace glowwood
