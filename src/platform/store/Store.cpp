#include "platform/store/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace glowwood {

namespace {

constexpr int kFormat = 1;
constexpr size_t kMaxListedEntries = 8;
// Doubles below this round to a finite float (the largest float plus half a
// step); the shortest text of the largest float is itself a little above it.
const double kFloatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

Store* g_current = nullptr;

// The developer log takes one line per event; keep file contents that end up in
// a message (parse context, odd keys) from breaking it.
void LogLine(std::string line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
        } else {
            out += c;
        }
    }
    Log::Line(out);
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Reads the whole file. Returns 0 on success, otherwise the errno of the failure.
int ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The shortest decimal that reads back as the same float, as a double, so that
// the file shows 0.1 rather than 0.10000000149011612.
double FileNumber(float f) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
#else
    // A library without floating-point to_chars (the browser build's): the
    // fewest significant digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    return f;
#endif
}

const char* KindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

// "line L, column C: <what went wrong>" from a parse error over `text`.
std::string ParsePlace(const nlohmann::json::parse_error& e, const std::string& text) {
    // e.byte counts the characters read, the offending one included.
    size_t at = e.byte > 0 ? std::min<size_t>(e.byte - 1, text.size()) : 0;
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    size_t column = at - lineStart + 1;
    // The library's own text reads "[json.exception.parse_error.N] parse error
    // at line L, column C: <reason>"; keep only the reason.
    std::string what = e.what();
    size_t p = what.find("parse error");
    if (p != std::string::npos) {
        size_t colon = what.find(": ", p);
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

struct Skipped {
    std::string path;
    std::string why;
};

}  // namespace

Store::Store() = default;

Store::Store(std::filesystem::path dataDir)
    : dir_(std::move(dataDir)), file_(dir_ / "settings.json") {}

Store::~Store() {
    if (g_current == this) g_current = nullptr;
}

std::filesystem::path Store::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "glowwood";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home != nullptr && *home != '\0') ? home : "";
    return base / ".local" / "share" / "glowwood";
}

void Store::Load() {
    values_.clear();
    dirty_ = false;
    fileStale_ = false;
    keepAsidePending_ = false;
    failureLogged_ = false;
    loaded_ = true;
    if (file_.empty()) return;

    std::string text;
    int err = ReadWholeFile(file_, text);
    if (err == ENOENT || err == ENOTDIR) return;  // first run: nothing stored yet
    if (err != 0) {
        std::string line =
            "settings: " + file_.string() + ": cannot be read (" + ErrnoText(err) + ")";
        if (KeepOriginalAside(true)) {
            line += "; moved aside as settings.json.corrupt, starting with fresh settings";
        } else {
            line += " nor moved aside; starting with fresh settings and not overwriting it";
        }
        LogLine(line);
        return;
    }
    LoadFrom(text);
}

void Store::LoadFrom(const std::string& text) {
    using nlohmann::json;
    const std::string name = file_.string();

    // Problems that make the whole file unusable: it is moved aside.
    auto unusable = [&](const std::string& place) {
        values_.clear();
        std::string line = "settings: " + name + ": " + place;
        if (KeepOriginalAside(true)) {
            line += "; moved aside as settings.json.corrupt, starting with fresh settings";
        } else {
            line +=
                "; could not be moved aside, starting with fresh settings and not "
                "overwriting it";
        }
        LogLine(line);
    };

    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        unusable(ParsePlace(e, text));
        return;
    }
    if (!doc.is_object()) {
        unusable(std::string("top level is ") + KindName(doc) + ", not an object");
        return;
    }
    if (auto it = doc.find("format"); it != doc.end()) {
        if (!it->is_number_integer() || it->get<long long>() != kFormat) {
            unusable("/format: " + it->dump() + " is not a format this game reads (" +
                     std::to_string(kFormat) + ")");
            return;
        }
    }
    for (const char* section : {"strings", "floats"}) {
        if (auto it = doc.find(section); it != doc.end() && !it->is_object()) {
            unusable(std::string("/") + section + ": is " + KindName(*it) + ", not an object");
            return;
        }
    }

    // Entries that do not fit are skipped one by one; the rest is kept.
    std::vector<Skipped> skipped;
    for (auto& [key, value] : doc.items()) {
        if (key != "format" && key != "strings" && key != "floats") {
            skipped.push_back({(json::json_pointer() / key).to_string(), "not a settings section"});
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        for (auto& [key, value] : it->items()) {
            if (value.is_string()) {
                values_.emplace(key, value.get<std::string>());
            } else {
                skipped.push_back({(json::json_pointer("/strings") / key).to_string(),
                                   std::string(KindName(value)) + ", not a string"});
            }
        }
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        for (auto& [key, value] : it->items()) {
            std::string path = (json::json_pointer("/floats") / key).to_string();
            if (!value.is_number()) {
                skipped.push_back({path, std::string(KindName(value)) + ", not a number"});
                continue;
            }
            double d = value.get<double>();
            if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) {
                skipped.push_back({path, "out of range for a float"});
                continue;
            }
            if (values_.count(key) != 0) {
                skipped.push_back({path, "the key already holds a string"});
                continue;
            }
            values_.emplace(key, static_cast<float>(d));
        }
    }
    if (skipped.empty()) return;

    std::string line = "settings: " + name + ": skipped " + std::to_string(skipped.size()) +
                       (skipped.size() == 1 ? " entry" : " entries") + " of the wrong kind: ";
    for (size_t i = 0; i < skipped.size() && i < kMaxListedEntries; ++i) {
        if (i > 0) line += ", ";
        line += skipped[i].path + " (" + skipped[i].why + ")";
    }
    if (skipped.size() > kMaxListedEntries) {
        line += " and " + std::to_string(skipped.size() - kMaxListedEntries) + " more";
    }
    if (KeepOriginalAside(false)) {
        line += "; the original is kept as settings.json.corrupt";
    } else {
        line += "; the original could not be copied aside and will not be overwritten";
    }
    LogLine(line);
    fileStale_ = true;
}

bool Store::KeepOriginalAside(bool move) {
    const std::filesystem::path aside = WithSuffix(file_, ".corrupt");
    std::error_code ec;
    if (move) {
        std::filesystem::rename(file_, aside, ec);
    } else {
        std::filesystem::copy_file(file_, aside, std::filesystem::copy_options::overwrite_existing,
                                   ec);
    }
    if (ec) {
        keepAsidePending_ = true;
        return false;
    }
    fileStale_ = true;
    return true;
}

std::string Store::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return {};
}

float Store::GetFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return 0.0f;
}

void Store::SetString(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
        return;
    }
    if (const std::string* s = std::get_if<std::string>(&it->second); s && *s == value) return;
    it->second = std::move(value);
    dirty_ = true;
}

void Store::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        LogLine("settings: " + std::string(key) + ": refused a non-finite value (" +
                std::to_string(value) + "), the key keeps its value");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        dirty_ = true;
        return;
    }
    if (const float* f = std::get_if<float>(&it->second); f && *f == value) return;
    it->second = value;
    dirty_ = true;
}

bool Store::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

size_t Store::Size() const {
    return values_.size();
}

void Store::DeleteAll() {
    values_.clear();
    // Always a change: the file may still hold keys that memory does not.
    dirty_ = true;
}

nlohmann::json Store::ToJson() const {
    nlohmann::json strings = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const std::string* s = std::get_if<std::string>(&value)) {
            strings[key] = *s;
        } else {
            floats[key] = FileNumber(std::get<float>(value));
        }
    }
    return {{"format", kFormat}, {"strings", std::move(strings)}, {"floats", std::move(floats)}};
}

bool Store::Save() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!loaded_) {
        // Replacing a file that was never read would throw its contents away.
        SaveFailed("Save() before Load(), the file was never read");
        return false;
    }
    if (!dirty_ && !fileStale_) return true;
    if (keepAsidePending_) {
        std::error_code ec;
        std::filesystem::rename(file_, WithSuffix(file_, ".corrupt"), ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            SaveFailed("the old file could not be moved aside (" + ec.message() +
                       ") and is left as it is");
            return false;
        }
        keepAsidePending_ = false;
    }
    if (!WriteFile()) return false;
    dirty_ = false;
    fileStale_ = false;
    failureLogged_ = false;
    return true;
}

bool Store::WriteFile() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        SaveFailed("cannot create the folder " + dir_.string() + " (" + ec.message() + ")");
        return false;
    }
    const std::string text =
        ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path tmp = WithSuffix(file_, ".tmp");

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SaveFailed("cannot create " + tmp.string() + " (" + ErrnoText(errno) + ")");
        return false;
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SaveFailed("cannot write " + tmp.string() + " (" + ErrnoText(err) + ")");
        return false;
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        SaveFailed("cannot write " + tmp.string() + " (" + ErrnoText(err) + ")");
        return false;
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        SaveFailed("cannot replace it with " + tmp.string() + " (" + ErrnoText(err) + ")");
        return false;
    }
    // Make the rename itself durable; a failure here still leaves a whole file.
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void Store::SaveFailed(const std::string& what) {
    if (failureLogged_) return;
    failureLogged_ = true;
    LogLine("settings: " + file_.string() + ": save failed: " + what +
            "; the changes stay in memory");
}

Store& Store::Current() {
    if (g_current != nullptr) return *g_current;
    static Store fallback;
    return fallback;
}

void Store::SetCurrent(Store* store) {
    g_current = store;
}

}  // namespace glowwood
