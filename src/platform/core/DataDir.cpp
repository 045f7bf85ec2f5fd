/*
 * Settles which folder the game reads its data from: a named folder wins, then the environment
 * variable, then a probe around the running binary. The probe takes the process's own path,
 * derives folders from it and accepts the first that holds scenes. One search made without a name
 * is kept for the life of the process.
 */
#include "platform/core/DataDir.h"

#include <cstdlib>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace glowwood {

namespace fs = std::filesystem;

#ifndef GLOWWOOD_INSTALL_DATA_RELATIVE
#define GLOWWOOD_INSTALL_DATA_RELATIVE "../share/glowwood"
#endif

namespace {
bool HoldsScenes(const fs::path& dir) {
    // The error_code overload makes a folder that cannot be examined count as a miss instead of
    // throwing.
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / "scenes", ec);
}
}  // namespace

std::vector<fs::path> DataDir::Candidates(const fs::path& exe) {
    if (exe.empty()) return {};
    const fs::path here = exe.parent_path();
    // For /opt/g/bin/glowwood: /opt/g/bin/data, /opt/g/data and, with the default macro,
    // /opt/g/share/glowwood.
    return {here / "data", here.parent_path() / "data",
            (here / GLOWWOOD_INSTALL_DATA_RELATIVE).lexically_normal()};
}

fs::path DataDir::Executable() {
#ifdef __EMSCRIPTEN__
    // Under Node (the tests) the binary is the script Node runs, on the
    // machine's own files; in a page, the files are packaged beside a binary
    // at /glowwood/glowwood.
    const std::string script = emscripten_run_script_string(
        "typeof process === 'object' && process.argv && process.argv[1] ? "
        "require('path').resolve(process.argv[1]) : ''");
    return script.empty() ? fs::path("/glowwood/glowwood") : fs::path(script);
#else
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
#endif
}

fs::path DataDir::Find(const std::string& asked, std::string* error) {
    if (!asked.empty()) return fs::path(asked);
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("GLOWWOOD_ASSETS"); env && *env) return fs::path(env);
    const std::vector<fs::path> candidates = Candidates(Executable());
    for (const fs::path& c : candidates)
        if (HoldsScenes(c)) return c;
    if (error) {
        std::string looked;
        for (const fs::path& c : candidates) looked += (looked.empty() ? "" : ", ") + c.string();
        *error = "no game data found (no scenes folder in " +
                 (looked.empty() ? std::string("any folder beside the binary") : looked) +
                 "); name the folder with --assets DIR";
    }
    return {};
}

const fs::path& DataDir::Default() {
    // Initialised on the first call, so a later change to the environment variable has no effect
    // here.
    static const fs::path found = Find("", nullptr);
    return found;
}

}  // namespace glowwood
