#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace glowwood {

// Where the game's data is: the folder that holds scenes/, templates/,
// animations/, replays/, sounds/ (and, where the game ships its own, fonts/).
// The game finds it relative to its own binary, so an installed copy, a moved
// build tree or an unpacked package all play; no build path is compiled in.
//
// Looked for, in order:
//   1. the folder named on the command line (--assets DIR) or in
//      $GLOWWOOD_ASSETS, taken as it is;
//   2. data/ beside the binary, then data/ one folder up (a build tree:
//      build/dev/glowwood and its tests in build/dev/tests/ share build/dev/data);
//   3. the installed data folder relative to the binary (bin/../share/glowwood,
//      as configured when the game was built).
class DataDir {
public:
    // The first candidate that holds a scenes/ folder. An explicit folder is
    // used even without one (the check command reports what it lacks). Empty,
    // with one line in `error` naming every place looked at, when none does.
    static std::filesystem::path Find(const std::string& asked, std::string* error);
    // The candidates of steps 2 and 3 for a binary at `exe`.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exe);
    // This process's binary (empty when it cannot be told).
    static std::filesystem::path Executable();
    // The folder found without an explicit one, looked for once per process
    // (the default of the libraries that read data files); empty when none.
    static const std::filesystem::path& Default();
};

}  // namespace glowwood
