#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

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

// How messages name a file: relative to the working folder when it lies
// inside it, else the full path.
std::string FileLabel(const std::filesystem::path& file);

// A file's size and time of last change, to tell whether it changed since it
// was read. A missing file has `exists` false.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& file);

// A file read and parsed away from the game's thread: the outcome of
// ReadJsonFile (the document, or its one-line error), and the file's stamp
// taken before it was read.
struct ParsedFile {
    FileStamp stamp;
    bool ok = false;
    nlohmann::json doc;
    std::string error;
};
ParsedFile ParseFile(const std::filesystem::path& file, const std::string& label);

// How work read ahead runs: on a thread of its own, or, in the browser build
// (no threads), when its result is first asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kReadAheadLaunch = std::launch::deferred;
#else
inline constexpr std::launch kReadAheadLaunch = std::launch::async;
#endif

}  // namespace glowwood
