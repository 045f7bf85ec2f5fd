#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/store/FileSystem.h"
#include "platform/store/SavedFile.h"

namespace glowwood {

// The stored settings: one flat, process-wide map of named values, each a
// string or a float, that the game remembers from one run to the next.
//
// Reads and writes are served from memory; only Load() and Save() touch the
// disk. The file is `<dataDir>/settings.json`:
//
//     {
//       "floats": { "leftX": 120.5 },
//       "format": 1,
//       "strings": { "chapter1page0": "true", "sfxon": "false" }
//     }
//
// (keys sorted, pretty printed, meant to be hand-editable; see docs/settings.md).
//
// Kinds: a key holds either a string or a float. GetString on a float key
// reads "" and GetFloat on a string key reads 0. Writing a key with the other
// kind replaces its value and its kind.
//
// Durability (SavedFile): Save() writes a new file of its own name next to the
// file (`settings.json.tmp.<pid>.<n>`), flushes and fsyncs it, keeps the file
// it replaces as `settings.json.bak`, renames the new one over the old and
// fsyncs the folder. A crash at any instant leaves a whole file under both
// names (the old one or the new one), never a torn one. Load() falls back to
// the backup when the file is missing or broken; a broken file is kept aside
// as `settings.json.corrupt` (see Load()). The first store to load a data
// folder holds it (`glowwood.lock`) for as long as the process runs; a store
// of another running game on the same folder reads it and never saves. All of
// it goes through a FileSystem, so tests can make any step fail.
//
// All use is on the main thread; there is no locking.
class Store {
public:
    // In memory only: Load() and Save() never touch the disk (tests, tools).
    Store();
    // Bound to `dataDir/settings.json`. Nothing is read until Load().
    explicit Store(std::filesystem::path dataDir);
    // The same, reading and writing through `fs`, which must outlive the store.
    Store(std::filesystem::path dataDir, FileSystem& fs);

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    // `$XDG_DATA_HOME/glowwood` when XDG_DATA_HOME is set to an absolute path,
    // otherwise `$HOME/.local/share/glowwood` (or a relative
    // `.local/share/glowwood` when HOME is not set either).
    static std::filesystem::path DefaultDataDir();

    // Replaces the contents of memory with the file's, trying in turn:
    //  1. settings.json;
    //  2. settings.json.bak, when the file is missing or cannot be used;
    //  3. an empty store.
    // An absent file and backup give an empty store, silently. A file that
    // does not parse, or whose top level is not the shape above, is renamed to
    // `<its name>.corrupt` (replacing an older one) and one log line names the
    // file, the place of the error and what was used instead. Entries of the
    // wrong kind in an otherwise good file are skipped with one log line naming
    // the file and their JSON paths, after the original file has been copied to
    // `<its name>.corrupt`. If a broken original cannot be kept aside, Save()
    // refuses to replace it.
    // A file (or, in its place, a backup) of a newer format than this game
    // reads is left untouched: one log line says so, the store starts empty and
    // Save() never writes (its writes stay in memory for the run).
    // Temporary files left by a save that was cut short (a crash, a kill) are
    // removed first; only names of the store's own pattern, of processes that
    // are no longer running.
    void Load();

    // "" when the key is absent or holds a float.
    std::string GetString(std::string_view key) const;
    // 0 when the key is absent or holds a string.
    float GetFloat(std::string_view key) const;
    void SetString(std::string_view key, std::string value);
    // A non-finite value (NaN, infinity) cannot be stored in the file; such a
    // write is refused with a log line and the key keeps its value.
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    size_t Size() const;

    // Empties the store in memory. The file keeps its contents until the next
    // Save(), which rewrites it empty; a run that ends without a save loses the
    // delete all, like any other unsaved write.
    void DeleteAll();

    // Makes every write so far durable. Does nothing (and succeeds) when
    // nothing changed since the last load or save, so that callers may save
    // after every write at no cost. Creates the data folder when needed.
    // On an I/O failure returns false, leaves the old file untouched, keeps the
    // writes in memory for the next attempt, and logs one line; further
    // failures in a row are not logged again until a save succeeds. A backup
    // that cannot be made does not stop the save (one log line; the older
    // backup stays).
    // A store bound to a file refuses to save before Load(): that would replace
    // a file it has never read; over a file of a newer format; and in a data
    // folder that another running game holds.
    bool Save();

    // Why the last save failed; empty when it succeeded (or none was tried).
    const std::string& SaveFailure() const { return file_.failure(); }

    // True when Save() has something to write: a write changed something since
    // the last load or save (a write of the value that the key already holds is
    // no change), or the file on disk needs rewriting although nothing was
    // written (it was broken and kept aside, or restored from the backup).
    bool Dirty() const { return dirty_ || file_.Stale(); }

    // The whole store in the file's shape.
    nlohmann::json ToJson() const;

    // Empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_.path(); }

    // The store the game logic reads and writes. With none set (or after
    // SetCurrent(nullptr)) this is a process-wide in-memory store, so that code
    // run outside the application never crashes. The caller keeps ownership
    // and must clear it before destroying the store.
    static Store& Current();
    static void SetCurrent(Store* store);

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Value = std::variant<std::string, float>;
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    SavedFile::Reading Parse(const std::string& text, Map& values) const;

    SavedFile file_;
    Map values_;
    bool dirty_ = false;
};

}  // namespace glowwood
