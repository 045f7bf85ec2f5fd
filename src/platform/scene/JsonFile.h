#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace glowwood {

// Reads and parses a JSON file of the game's data. On failure `error` gets
// one line: "LABEL: cannot be read" or "LABEL:LINE:COLUMN: not valid JSON (...)".
bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
                  std::string* error);

}  // namespace glowwood
