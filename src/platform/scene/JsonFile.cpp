/*
 * Reads JSON data files and turns each failure into one line that names the file. ParseFile stamps
 * the file and calls ReadJsonFile, which loads the text and hands it to ParseJsonText.
 */
#include "platform/scene/JsonFile.h"

#include "platform/core/Files.h"
#include "platform/core/JsonText.h"

namespace glowwood {

bool ParseJsonText(const std::string& s, const std::string& label, nlohmann::json& out,
                   std::string* error) {
    JsonProblem p;
    if (ParseJson(s, kMaxJsonDepth, out, p)) return true;
    if (error) {
        const std::string place =
            p.line > 0 ? ":" + std::to_string(p.line) + ":" + std::to_string(p.column) : "";
        // Deeper than the readers allow is a refusal of its own, not a syntax error.
        const bool deep = p.reason.rfind("lists and objects nest deeper", 0) == 0;
        *error = label + place + ": " + (deep ? p.reason : "not valid JSON (" + p.reason + ")");
    }
    return false;
}

bool ReadJsonFile(const std::filesystem::path& file, const std::string& label, nlohmann::json& out,
                  std::string* error) {
    std::string text;
    if (int err = ReadRegularFile(file, kMaxDataFileBytes, text)) {
        if (error)
            *error =
                label + ": cannot be read (" + FileErrorText(err, kMaxDataFileBytes, file) + ")";
        return false;
    }
    return ParseJsonText(text, label, out, error);
}

std::string FileLabel(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path rel = std::filesystem::relative(p, std::filesystem::current_path(ec), ec);
    // A relative path that starts with ".." leads out of the working folder, so the full path is
    // used.
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return rel.string();
    return p.string();
}

FileStamp StampOf(const std::filesystem::path& file) {
    FileStamp s;
    std::error_code ec;
    s.size = std::filesystem::file_size(file, ec);
    // If either query fails the stamp is blank, so `exists` is true only when size and time are
    // both known.
    if (ec) return {};
    s.time = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    s.exists = true;
    return s;
}

ParsedFile ParseFile(const std::filesystem::path& file, const std::string& label) {
    ParsedFile out;
    // Stamped before reading: a change made during the read then differs from this stamp and can
    // be noticed later.
    out.stamp = StampOf(file);
    out.ok = ReadJsonFile(file, label, out.doc, &out.error);
    return out;
}

}  // namespace glowwood
