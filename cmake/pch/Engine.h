// Precompiled for every engine library: the standard headers and the two
// header-only libraries that nearly every engine file pulls in. Nothing here
// may depend on a module, so that a module cannot lean on another one through
// this header.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
