#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace glowwood {

// The whole program behind main(): returns the process exit code (0 fine,
// 1 the work failed, 2 a bad argument).
int RunApp(const std::vector<std::string>& args);

// Makes `root` the data folder of the process: the animators, sounds and fonts
// are read from there from now on (scenes come from each run's own library).
void UseDataFolder(const std::filesystem::path& root);

}  // namespace glowwood
