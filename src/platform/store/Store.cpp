#include "platform/store/Store.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/DurableWrite.h"
#include "platform/store/PosixFileSystem.h"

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

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Temporary files are `settings.json.tmp.<pid>.<n>` (TempPathFor).
constexpr const char* kTempInfix = ".tmp";

// The pid in a temporary file's name made by a store for `fileName`; 0 for a
// name made by an older game without one, -1 for any other name.
long TempFilePid(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + kTempInfix;
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    if (name.size() == prefix.size()) return 0;
    // ".<digits>.<digits>" and nothing else.
    size_t i = prefix.size();
    long pid = 0;
    auto digits = [&](long* value) {
        size_t start = i;
        long v = 0;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - start < 10)
            v = v * 10 + (name[i++] - '0');
        if (value) *value = v;
        return i > start;
    };
    if (name[i++] != '.' || !digits(&pid) || i >= name.size() || name[i++] != '.' ||
        !digits(nullptr) || i != name.size() || pid <= 0)
        return -1;
    return pid;
}

bool ProcessRuns(long pid) {
    if (pid == static_cast<long>(::getpid())) return false;  // ours: no save is under way
#if defined(__EMSCRIPTEN__)
    // A browser page has its own copy of the folder: no other game saves in it.
    return false;
#endif
    if (pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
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

struct Store::Parsed {
    enum class Kind { Good, Newer, Unusable };
    Kind kind = Kind::Unusable;
    Map values;
    std::vector<Skipped> skipped;
    // Unusable: the place and the reason; Newer: unused.
    std::string problem;
    long long format = kFormat;
};

Store::Store() : fs_(&PosixFileSystem::Instance()) {}

Store::Store(std::filesystem::path dataDir)
    : Store(std::move(dataDir), PosixFileSystem::Instance()) {}

Store::Store(std::filesystem::path dataDir, FileSystem& fs)
    : fs_(&fs),
      dir_(std::move(dataDir)),
      file_(dir_ / "settings.json"),
      backup_(WithSuffix(file_, ".bak")) {}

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
    pendingAside_.clear();
    newerFormat_ = 0;
    failureLogged_ = false;
    backupFailureLogged_ = false;
    loaded_ = true;
    if (file_.empty()) return;
    RemoveLeftovers();

    const std::string name = file_.string();
    auto newer = [&](const Parsed& p) {
        newerFormat_ = p.format;
        return "written by a newer version of the game (format " + std::to_string(p.format) +
               "; this one reads format " + std::to_string(kFormat) +
               ") and left untouched; this run starts with fresh settings and keeps its "
               "changes in memory only";
    };

    // What is wrong with the file itself; empty when it is simply absent.
    std::string line;
    {
        std::string text;
        int err = fs_->Read(file_, text);
        if (err == 0) {
            Parsed p = Parse(text);
            if (p.kind == Parsed::Kind::Good) {
                Adopt(p, file_, "");
                return;
            }
            if (p.kind == Parsed::Kind::Newer) {
                LogLine("settings: " + name + ": " + newer(p));
                return;
            }
            line = "settings: " + name + ": " + p.problem;
        } else if (err != ENOENT && err != ENOTDIR) {
            line = "settings: " + name + ": cannot be read (" + ErrnoText(err) + ")";
        }
    }
    if (!line.empty()) {
        line += KeepAside(file_, true) ? "; moved aside as settings.json.corrupt"
                                       : "; could not be moved aside and will not be overwritten";
    }

    // The backup: the file as it was before the last save.
    std::string text;
    int err = fs_->Read(backup_, text);
    if (err == ENOENT || err == ENOTDIR) {
        if (!line.empty()) LogLine(line + "; starting with fresh settings");
        return;
    }
    if (line.empty()) line = "settings: " + name + ": missing";
    if (err == 0) {
        Parsed b = Parse(text);
        if (b.kind == Parsed::Kind::Good) {
            Adopt(b, backup_, line + "; restored from settings.json.bak");
            fileStale_ = true;  // the next save writes the file again
            return;
        }
        if (b.kind == Parsed::Kind::Newer) {
            LogLine(line + "; the backup settings.json.bak is " + newer(b));
            return;
        }
        line += "; the backup settings.json.bak: " + b.problem;
    } else {
        line += "; the backup settings.json.bak cannot be read (" + ErrnoText(err) + ")";
    }
    line += KeepAside(backup_, true) ? ", moved aside as settings.json.bak.corrupt"
                                     : ", could not be moved aside and will not be overwritten";
    LogLine(line + "; starting with fresh settings");
}

Store::Parsed Store::Parse(const std::string& text) const {
    using nlohmann::json;
    Parsed out;

    // Problems that make the whole file unusable.
    auto unusable = [&](std::string place) {
        out.kind = Parsed::Kind::Unusable;
        out.values.clear();
        out.problem = std::move(place);
        return std::move(out);
    };

    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return unusable(ParsePlace(e, text));
    } catch (const json::exception& e) {
        // A number too large for a double ("1e400"): the library names it
        // but not its place.
        std::string what = e.what();
        if (size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        return unusable("not valid JSON (" + what + ")");
    }
    if (!doc.is_object()) {
        return unusable(std::string("top level is ") + KindName(doc) + ", not an object");
    }
    if (auto it = doc.find("format"); it != doc.end()) {
        // A later game may store its settings differently: any whole number
        // above ours is such a format (JSON reads those as unsigned).
        if (it->is_number_unsigned() && it->get<unsigned long long>() > kFormat) {
            out.kind = Parsed::Kind::Newer;
            out.format = static_cast<long long>(std::min<unsigned long long>(
                it->get<unsigned long long>(), std::numeric_limits<long long>::max()));
            return out;
        }
        if (!it->is_number_integer() || it->get<long long>() != kFormat) {
            // A list or an object is named by its kind: it may nest
            // arbitrarily deep, and its text says nothing useful.
            const bool plain = !it->is_structured();
            std::string shown = plain ? it->dump() : KindName(*it);
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            return unusable("/format: " + shown + " is not a format this game reads (" +
                            std::to_string(kFormat) + ")");
        }
    }
    for (const char* section : {"strings", "floats"}) {
        if (auto it = doc.find(section); it != doc.end() && !it->is_object()) {
            return unusable(std::string("/") + section + ": is " + KindName(*it) +
                            ", not an object");
        }
    }

    // Entries that do not fit are skipped one by one; the rest is kept.
    out.kind = Parsed::Kind::Good;
    for (auto& [key, value] : doc.items()) {
        if (key != "format" && key != "strings" && key != "floats") {
            out.skipped.push_back(
                {(json::json_pointer() / key).to_string(), "not a settings section"});
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        for (auto& [key, value] : it->items()) {
            if (value.is_string()) {
                out.values.emplace(key, value.get<std::string>());
            } else {
                out.skipped.push_back({(json::json_pointer("/strings") / key).to_string(),
                                       std::string(KindName(value)) + ", not a string"});
            }
        }
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        for (auto& [key, value] : it->items()) {
            std::string path = (json::json_pointer("/floats") / key).to_string();
            if (!value.is_number()) {
                out.skipped.push_back({path, std::string(KindName(value)) + ", not a number"});
                continue;
            }
            double d = value.get<double>();
            if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) {
                out.skipped.push_back({path, "out of range for a float"});
                continue;
            }
            if (out.values.count(key) != 0) {
                out.skipped.push_back({path, "the key already holds a string"});
                continue;
            }
            out.values.emplace(key, static_cast<float>(d));
        }
    }
    return out;
}

// Takes the values of a good file (the file itself or its backup). `line` is
// what the log already has to say about how it came to this file.
void Store::Adopt(Parsed& parsed, const std::filesystem::path& from, std::string line) {
    values_ = std::move(parsed.values);
    const std::vector<Skipped>& skipped = parsed.skipped;
    if (!skipped.empty()) {
        line += line.empty() ? "settings: " + from.string() + ": skipped " : "; skipped ";
        line += std::to_string(skipped.size()) + (skipped.size() == 1 ? " entry" : " entries") +
                " of the wrong kind: ";
        for (size_t i = 0; i < skipped.size() && i < kMaxListedEntries; ++i) {
            if (i > 0) line += ", ";
            line += skipped[i].path + " (" + skipped[i].why + ")";
        }
        if (skipped.size() > kMaxListedEntries) {
            line += " and " + std::to_string(skipped.size() - kMaxListedEntries) + " more";
        }
        const std::string aside = from.filename().string() + ".corrupt";
        if (KeepAside(from, false)) {
            line += "; the original is kept as " + aside;
        } else {
            line += "; the original could not be copied aside and will not be overwritten";
        }
        fileStale_ = true;
    }
    if (!line.empty()) LogLine(line);
}

void Store::RemoveLeftovers() {
    std::vector<std::string> names;
    if (fs_->List(dir_, names) != 0) return;
    const std::string fileName = file_.filename().string();
    for (const std::string& name : names) {
        long pid = TempFilePid(name, fileName);
        // Another game running on the same folder may be saving right now.
        if (pid < 0 || (pid > 0 && ProcessRuns(pid))) continue;
        fs_->Remove(dir_ / name);
    }
}

std::filesystem::path Store::NextTempPath() const { return TempPathFor(file_); }

// Moves (or copies) a file that memory does not fully hold to
// `<its name>.corrupt`, so that no later save can throw its contents away.
bool Store::KeepAside(const std::filesystem::path& path, bool move) {
    const std::filesystem::path aside = WithSuffix(path, ".corrupt");
    bool kept = false;
    if (move) {
        kept = fs_->Rename(path, aside) == 0;
    } else {
        std::string text, why;
        const std::filesystem::path tmp = NextTempPath();
        kept = fs_->Read(path, text) == 0 && WriteNewFile(*fs_, tmp, text, why);
        if (kept && fs_->Rename(tmp, aside) != 0) {
            fs_->Remove(tmp);
            kept = false;
        }
    }
    if (!kept) {
        pendingAside_.push_back(path);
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
    if (newerFormat_ != 0) {
        SaveFailed("it is of a newer format (" + std::to_string(newerFormat_) +
                   ") than this game writes (" + std::to_string(kFormat) +
                   ") and is not overwritten");
        return false;
    }
    if (!dirty_ && !fileStale_) return true;
    while (!pendingAside_.empty()) {
        const std::filesystem::path& path = pendingAside_.back();
        int err = fs_->Rename(path, WithSuffix(path, ".corrupt"));
        if (err != 0 && err != ENOENT) {
            SaveFailed(path.filename().string() + " could not be moved aside (" + ErrnoText(err) +
                       ") and is left as it is");
            return false;
        }
        pendingAside_.pop_back();
    }
    if (!WriteFile()) return false;
    dirty_ = false;
    fileStale_ = false;
    failureLogged_ = false;
    return true;
}

// Keeps the file that the save is about to replace as settings.json.bak. The
// backup is replaced in one rename of a second name of the file (or, where
// the file system has no hard links, of a copy written like the file itself),
// so that it too is whole at every instant. Returns what went wrong, if any.
std::string Store::KeepBackup() {
    const std::filesystem::path tmp = NextTempPath();
    int err = fs_->Link(file_, tmp);
    if (err == ENOENT) return "";  // nothing to keep: the first save
    const bool linked = err == 0;
    if (!linked) {
        std::string old, why;
        err = fs_->Read(file_, old);
        if (err == ENOENT) return "";
        if (err != 0) return "cannot read it for the backup (" + ErrnoText(err) + ")";
        if (!WriteNewFile(*fs_, tmp, old, why)) return why;
    }
    if ((err = fs_->Rename(tmp, backup_)) != 0) {
        fs_->Remove(tmp);
        return "cannot replace settings.json.bak (" + ErrnoText(err) + ")";
    }
    // Renaming a name over another name of the same file (the backup already
    // was this file, after a save cut short) leaves both names in place.
    if (linked) fs_->Remove(tmp);
    return "";
}

bool Store::WriteFile() {
    if (int err = fs_->MakeFolders(dir_)) {
        SaveFailed("cannot create the folder " + dir_.string() + " (" + ErrnoText(err) + ")");
        return false;
    }
    const std::string text =
        ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path tmp = NextTempPath();
    std::string why;
    if (!WriteNewFile(*fs_, tmp, text, why)) {
        SaveFailed(why);
        return false;
    }
    // The new file is whole on disk: only now is the old one moved to the backup.
    const std::string backupProblem = KeepBackup();
    if (int err = fs_->Rename(tmp, file_)) {
        fs_->Remove(tmp);
        SaveFailed("cannot replace it with " + tmp.string() + " (" + ErrnoText(err) + ")");
        return false;
    }
    // Makes the renames durable. On a failure the new file is in place but may
    // not survive a power loss: the save counts as failed and is tried again.
    if (int err = fs_->SyncFolder(dir_)) {
        SaveFailed("cannot sync the folder " + dir_.string() + " (" + ErrnoText(err) + ")");
        return false;
    }
    if (backupProblem.empty()) {
        backupFailureLogged_ = false;
    } else if (!backupFailureLogged_) {
        backupFailureLogged_ = true;
        LogLine("settings: " + file_.string() + ": saved, but the previous file could not be " +
                "kept as settings.json.bak: " + backupProblem + "; the older backup stays");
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
