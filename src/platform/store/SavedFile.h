#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/FileSystem.h"

namespace glowwood {

// One file of the data folder that nothing may lose: settings.json (Store)
// and achievements.json (LocalGamesClient). It knows nothing of what the file
// holds; its owner turns text into values (a Reader) and values into text.
// What it does (docs/settings.md has every rule):
//
// - Load tries the file, then `<file>.bak`, then starts fresh. A file that
//   cannot be used is moved aside as `<name>.corrupt`; a usable one with
//   entries left out is first copied there. One log line names the file, the
//   place and what was used instead. Temporary files left by a killed run are
//   removed.
// - Save writes a new file of its own, flushed and synced, keeps the file it
//   replaces as `<file>.bak`, renames the new one into place and syncs the
//   folder: both names hold a whole file at every instant. A file that had to
//   be kept aside and could not be at load is kept aside first, and only once
//   the new file is whole on disk; while that fails, nothing is replaced.
// - The data folder belongs to one running game at a time: the first to load
//   holds an advisory lock on `glowwood.lock` in the folder for as long as it
//   runs. Another run of the game that finds it held reads the files but never
//   changes the folder; its saves are refused and the changes stay in memory.
// - A file written by a newer version of the game (a format above this one's)
//   is left untouched and never overwritten.
//
// Every step goes through a FileSystem, so tests can make any one fail.
class SavedFile {
public:
    // What a reader made of a file's text.
    struct Reading {
        enum class Kind { Good, Newer, Unusable };
        Kind kind = Kind::Unusable;
        // Unusable: the place and what is wrong ("line 3, column 7: ...",
        // "/strings: is an array, not an object").
        std::string problem;
        // Newer: the file's format.
        long long format = 0;
        // Good: the entries left out, each "/json/path (why)".
        std::vector<std::string> skipped;
    };
    using Reader = std::function<Reading(const std::string& text)>;

    // The start that the readers of the data folder's JSON files share:
    // `text` parsed into `doc`, which must be an object whose "format" (when
    // there is one) is kFormat. False when it is not, with `out` saying why
    // (Unusable, with the line and column of a syntax error) or Newer.
    static bool ReadJsonObject(const std::string& text, nlohmann::json& doc, Reading& out);
    // "null", "an object", "a number"...: the kind of a value, for messages.
    static const char* KindName(const nlohmann::json& j);

    struct Options {
        std::string topic;       // starts each log line: "settings"
        std::string fresh;       // what an empty start is: "fresh settings"
        size_t limit = 0;        // the largest file it reads
        bool reportLock = true;  // say so when another run holds the folder
    };

    static constexpr int kFormat = 1;
    static constexpr const char* kLockName = "glowwood.lock";

    // Not bound to a file: Load and Save never touch the disk.
    SavedFile(FileSystem& fs, Options options);
    SavedFile(FileSystem& fs, std::filesystem::path file, Options options);
    ~SavedFile();
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    enum class Source { Fresh, File, Backup };
    // Reads the file (then the backup) and hands each text to `read` until one
    // is Good. The owner keeps what its reader made of the text that the
    // result names (nothing for Fresh).
    Source Load(const Reader& read);

    // Makes `text()` the file's contents when `changed` or when the file needs
    // writing anyway (Stale). False, with one log line (not repeated until a
    // save succeeds), when it cannot: before Load, over a newer file, in a
    // folder another run holds, or on an I/O failure (the old file stays as it
    // was).
    bool Save(bool changed, const std::function<std::string()>& text);

    // The file on disk differs from what was loaded although nothing was
    // written (it was broken and kept aside, had entries left out, or memory
    // came from the backup): the next Save writes it anyway.
    bool Stale() const { return stale_; }
    // Why the last save failed; empty after a success.
    const std::string& failure() const { return failure_; }
    // Another run of the game holds the data folder: nothing is ever saved.
    bool lockedOut() const { return lock_ == LockState::Elsewhere; }
    const std::filesystem::path& path() const { return file_; }

private:
    enum class LockState { NotTried, Held, Elsewhere, Unavailable };
    struct Pending {
        std::filesystem::path path;
        bool move;  // a file that cannot be used is moved; a usable one copied
    };

    void TakeLock(bool folderExists);
    void RemoveLeftovers();
    bool KeepAside(const std::filesystem::path& path, bool move, std::string* why = nullptr);
    std::string KeepBackup();
    std::string Adopted(const Reading& r, const std::filesystem::path& from, std::string line);
    std::string CorruptNote() const;
    bool Fail(const std::string& what);
    void LogLine(const std::string& line) const;

    FileSystem* fs_;
    Options o_;
    std::filesystem::path file_;
    std::filesystem::path dir_;
    std::filesystem::path backup_;
    bool loaded_ = false;
    bool stale_ = false;
    std::vector<Pending> pending_;
    long long newerFormat_ = 0;
    bool failureLogged_ = false;
    bool backupFailureLogged_ = false;
    bool lockFailureLogged_ = false;
    std::string failure_;
    std::string lockProblem_;
    LockState lock_ = LockState::NotTried;
    std::shared_ptr<void> lockHold_;
};

}  // namespace glowwood
