#pragma once
#include <filesystem>
#include <string>

namespace glowwood {

// The two font files the game's text is set in (DejaVu Sans, regular and bold).
// Looked for in the data folder's fonts/ first (the browser build packs them
// there), then through fontconfig, which finds the system's copy wherever it is
// installed (Debian: fonts-dejavu-core) or its nearest sans-serif stand-in.
class Fonts {
public:
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";

    // The data folder's font folder; an empty path looks only through fontconfig.
    static void SetFolder(std::filesystem::path folder);
    // The file to use, or "" when no font can be found at all.
    static const std::string& Regular();
    static const std::string& Bold();
    // What fontconfig names for a family and style ("" without fontconfig or a match).
    static std::string Match(const std::string& family, bool bold);

private:
    static const std::string& Path(bool bold);
};

}  // namespace glowwood
