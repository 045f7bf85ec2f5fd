#pragma once
#include <filesystem>
#include <string>

namespace glowwood {

// Plays every solution replay under `assetRoot/replays` headless, each in a
// fresh process from the stored values its header names (a replay with
// "seeds N" once per seed), and checks that its `expect` keys read "true",
// its `achievement`s are unlocked and its log holds no problem line at the
// end. Prints one line per run and a closing "N passed, M failed"; with
// `coverage`, then what the shipped game never uses (Coverage.h). Returns 0
// only when nothing failed.
int VerifyReplays(const std::filesystem::path& assetRoot, const std::string& dataDir,
                  bool coverage = false);

}  // namespace glowwood
