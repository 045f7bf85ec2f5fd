#include <string>
#include <vector>

#include "app/App.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>

#include "app/WebPage.h"
#include "platform/core/DataDir.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // A page has no command line: its address says what to run.
    std::string error;
    // Both calls return the same static buffer of Emscripten's: the address is
    // copied before the data folder is looked for.
    const std::string query = emscripten_run_script_string("location.search");
    const std::string data = glowwood::DataDir::Default().string();
    const std::vector<std::string> args = glowwood::WebPage::Arguments(query, data, &error);
    if (!error.empty()) std::fprintf(stderr, "glowwood: %s\n", error.c_str());
    return glowwood::RunApp(args);
#else
    return glowwood::RunApp(std::vector<std::string>(argv + 1, argv + argc));
#endif
}
