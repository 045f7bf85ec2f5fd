#pragma once
#include <string>
#include <vector>

namespace glowwood {

// The whole program behind main(): returns the process exit code (0 fine,
// 1 the work failed, 2 a bad argument).
int RunApp(const std::vector<std::string>& args);

}  // namespace glowwood
