#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace glowwood {

// Where and why a JSON text failed to parse.
struct JsonProblem {
    size_t line = 0;     // 1-based; 0 when the place is not known
    size_t column = 0;   // 1-based
    std::string reason;  // the parser's words, any input it quotes cut to an excerpt
};

// Parses `text` into `out`. On failure `problem` says where and why: a syntax
// error, a number too large for a double ("1e400"), or lists and objects
// nested deeper than `maxDepth` (refused before parsing, so that no text can
// exhaust the stack of a recursive reader; 0 for no limit).
bool ParseJson(const std::string& text, int maxDepth, nlohmann::json& out, JsonProblem& problem);

}  // namespace glowwood
