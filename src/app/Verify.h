#pragma once
#include <filesystem>
#include <string>

namespace glowwood {

// Plays every solution replay under `assetRoot/replays` headless, each in a
// fresh process from the stored values its header names, and checks that
// its `expect` key reads "true" at the end. Prints one line per replay and a
// closing "N passed, M failed"; returns 0 only when none failed.
int VerifyReplays(const std::filesystem::path& assetRoot, const std::string& dataDir);

}  // namespace glowwood
