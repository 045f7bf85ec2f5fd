#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glowwood {

// The game as a web page: what the page's address asks for, and the few
// functions the page's script calls (exported from the browser build only).
class WebPage {
public:
    // Where the page keeps the stored settings: a folder of the browser's
    // IndexedDB, mounted by the page's script before the game starts.
    static constexpr const char* kDataDir = "/data";

    // The command line for a page opened at `query` (the address's "?a=b&c"
    // part, with or without the "?"): the game in the window on the page's
    // stored settings, and with "replay=NAME" the solution replay
    // `assetDir/replays/NAME.replay` played on them. A NAME that is not a
    // plain file name (letters, digits, '_' and '-') is left out with one
    // line in `error`.
    static std::vector<std::string> Arguments(std::string_view query, const std::string& assetDir,
                                              std::string* error);

    // Tells the page that the game has ended (it quit, or a replay is over)
    // with its exit code; nothing outside the browser.
    static void GameEnded(int code);

    // One parameter of a query string, percent-decoded ("" when absent).
    static std::string Parameter(std::string_view query, std::string_view name);
};

}  // namespace glowwood
