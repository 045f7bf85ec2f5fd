/*
 * Keeps named string and float values in one map in memory and turns that map into JSON text and
 * back, leaving the disk work to SavedFile. Load passes Parse as the reader and adopts its map
 * only when the file or the backup was good; Save passes a callback that dumps ToJson. The two
 * setters raise dirty_ only for a real change, and Save lowers it only on success, so a failed
 * save is tried again. A store bound to a file has to be loaded before it can be saved.
 */
#include "platform/store/Store.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/Excerpt.h"
#include "platform/core/Files.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/store/PosixFileSystem.h"

namespace glowwood {

namespace {

constexpr int kFormat = SavedFile::kFormat;
// Doubles below this round to a finite float (the largest float plus half a
// step); the shortest text of the largest float is itself a little above it.
const double kFloatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

Store* g_current = nullptr;

// The shortest decimal that reads back as the same float, as a double, so that
// the file shows 0.1 rather than 0.10000000149011612.
double FileNumber(float f) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    // to_chars writes no terminating zero, so the text ends at `end`. If the conversion failed, d
    // stays the plainly widened float.
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
#else
    // A library without floating-point to_chars (the browser build's): the
    // fewest significant digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        // For 120.5 the tries are "1e+02", "1.2e+02", "120" and "120.5"; the fourth reads back as
        // the same float and is returned. Nine digits are enough for any finite float.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    return f;
#endif
}

constexpr auto KindName = &SavedFile::KindName;

// The values follow the field order of SavedFile::Options: topic, fresh, limit, reportLock.
SavedFile::Options FileOptions() {
    return {"settings", "fresh settings", kMaxSettingsFileBytes, true};
}

}  // namespace

Store::Store() : file_(PosixFileSystem::Instance(), FileOptions()) {}

Store::Store(std::filesystem::path dataDir)
    : Store(std::move(dataDir), PosixFileSystem::Instance()) {}

Store::Store(std::filesystem::path dataDir, FileSystem& fs)
    : file_(fs, dataDir / "settings.json", FileOptions()) {}

Store::~Store() {
    // Without this, Current() would return a dangling reference once the current store is gone.
    if (g_current == this) g_current = nullptr;
}

std::filesystem::path Store::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        std::filesystem::path p(xdg);
        // A relative XDG_DATA_HOME is ignored and the HOME rule below applies.
        if (p.is_absolute()) return p / "glowwood";
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home != nullptr && *home != '\0') ? home : "";
    return base / ".local" / "share" / "glowwood";
}

void Store::Load() {
    values_.clear();
    dirty_ = false;
    Map candidate;
    // The reader may run twice, for the file and then for the backup. Parse clears `candidate`
    // each time, so entries of the two never mix.
    const SavedFile::Source from =
        file_.Load([&](const std::string& text) { return Parse(text, candidate); });
    if (from != SavedFile::Source::Fresh) values_ = std::move(candidate);
}

// The JSON path of a member, its key cut to an excerpt.
static std::string MemberPath(const char* section, const std::string& key) {
    // The pointer escapes the key when printed: "a/b" under "/floats" becomes "/floats/a~1b". An
    // empty section means the root.
    return (nlohmann::json::json_pointer(section) / Excerpt(key)).to_string();
}

SavedFile::Reading Store::Parse(const std::string& text, Map& values) const {
    using nlohmann::json;
    using Kind = SavedFile::Reading::Kind;
    SavedFile::Reading out;
    values.clear();

    // Problems that make the whole file unusable.
    auto unusable = [&](std::string place) {
        out.kind = Kind::Unusable;
        values.clear();
        out.problem = std::move(place);
        return out;
    };

    json doc;
    if (!SavedFile::ReadJsonObject(text, doc, out)) return out;
    // A missing section is fine and simply has no entries; one of the wrong kind, null included,
    // rejects the whole file before any value is taken.
    for (const char* section : {"strings", "floats"}) {
        if (auto it = doc.find(section); it != doc.end() && !it->is_object()) {
            return unusable(std::string("/") + section + ": is " + KindName(*it) +
                            ", not an object");
        }
    }

    // Entries that do not fit are skipped one by one; the rest is kept.
    out.kind = Kind::Good;
    // ToJson writes just these three members, so an unknown one would vanish at the next save;
    // listing it as skipped gets it reported.
    for (auto& [key, value] : doc.items()) {
        if (key != "format" && key != "strings" && key != "floats") {
            out.skipped.push_back(MemberPath("", key) + " (not a settings section)");
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        for (auto& [key, value] : it->items()) {
            if (value.is_string()) {
                values.emplace(key, value.get<std::string>());
            } else {
                out.skipped.push_back(MemberPath("/strings", key) + " (" + KindName(value) +
                                      ", not a string)");
            }
        }
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        for (auto& [key, value] : it->items()) {
            std::string path = MemberPath("/floats", key);
            if (!value.is_number()) {
                out.skipped.push_back(path + " (" + KindName(value) + ", not a number)");
                continue;
            }
            double d = value.get<double>();
            // Checked on the double, before the cast: 1e39 is left out here instead of becoming an
            // infinite float.
            if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) {
                out.skipped.push_back(path + " (out of range for a float)");
                continue;
            }
            // Strings are read first, so they win: with "a" as "x" in strings and 1 in floats, "a"
            // stays "x". Had the strings entry been skipped for its kind, the float would be
            // taken.
            if (values.count(key) != 0) {
                out.skipped.push_back(path + " (the key already holds a string)");
                continue;
            }
            values.emplace(key, static_cast<float>(d));
        }
    }
    return out;
}

std::string Store::GetString(std::string_view key) const {
    // The map's transparent hash and comparison let a string_view be looked up without building a
    // std::string.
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
    // A key that holds a float gives a null pointer here, so it falls through and changes kind.
    if (const std::string* s = std::get_if<std::string>(&it->second); s && *s == value) return;
    it->second = std::move(value);
    dirty_ = true;
}

void Store::SetFloat(std::string_view key, float value) {
    // Comes before the lookup, so a refused write neither creates the key nor sets dirty_.
    if (!std::isfinite(value)) {
        Log::Line("settings: " + OneLine(Excerpt(key)) + ": refused a non-finite value (" +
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
    // Both start as objects, not null, so that an empty store writes {} for each section; Parse
    // would reject a null one.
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
    if (FilePath().empty()) {
        dirty_ = false;
        return true;
    }
    if (!file_.Save(dirty_, [this] {
            // With the replace handler, invalid UTF-8 in a key or string is written as the
            // replacement character; the default handler would throw and abort the save.
            return ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        }))
        return false;
    dirty_ = false;
    return true;
}

Store& Store::Current() {
    if (g_current != nullptr) return *g_current;
    // Built on the first call that finds no current store, then kept until the process ends.
    // Values written to it are not carried over to a store set later.
    static Store fallback;
    return fallback;
}

void Store::SetCurrent(Store* store) {
    g_current = store;
}

}  // namespace glowwood
