#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace glowwood {

// How deep lists and objects may nest in a file of the game's data. The
// readers walk documents recursively; deeper files are refused before they
// are parsed, so no file can exhaust the stack.
constexpr int kMaxJsonDepth = 128;

// Reads and parses a JSON file of the game's data (a regular file of at most
// kMaxDataFileBytes, platform/core/Files.h). On failure `error` gets one line:
// "LABEL: cannot be read (why)", "LABEL:LINE:COLUMN: not valid JSON (...)" or
// "LABEL:LINE:COLUMN: lists and objects nest deeper than 128 levels".
bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
                  std::string* error);

// Parses JSON text with the same checks; `label` names it in the error.
bool ParseJsonText(const std::string& text, const std::string& label, nlohmann::json& out,
                   std::string* error);

}  // namespace glowwood
