#include "platform/store/SavedFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/core/Excerpt.h"
#include "platform/core/Files.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/store/DurableWrite.h"

namespace glowwood {

namespace {

constexpr size_t kMaxListedEntries = 8;

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Temporary files are `<file>.tmp.<pid>.<n>` (TempPathFor).
constexpr const char* kTempInfix = ".tmp";

// The pid in a temporary file's name made for `fileName`; 0 for a name made by
// an older game without one, -1 for any other name.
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

}  // namespace

SavedFile::SavedFile(FileSystem& fs, Options options) : fs_(&fs), o_(std::move(options)) {}

SavedFile::SavedFile(FileSystem& fs, std::filesystem::path file, Options options)
    : fs_(&fs),
      o_(std::move(options)),
      file_(std::move(file)),
      dir_(file_.parent_path()),
      backup_(WithSuffix(file_, ".bak")) {}

SavedFile::~SavedFile() = default;

void SavedFile::LogLine(const std::string& line) const {
    // File contents that end up in a message (parse context, odd keys) must
    // not break the log's one line per event.
    Log::Line(OneLine(line));
}

void SavedFile::TakeLock(bool folderExists) {
    if (lock_ == LockState::Held || lock_ == LockState::Elsewhere) return;
    const std::filesystem::path lockFile = dir_ / kLockName;
    int err = fs_->Lock(lockFile, lockHold_);
    if (err == 0) {
        lock_ = LockState::Held;
    } else if (err == EWOULDBLOCK) {
        lock_ = LockState::Elsewhere;
        failureLogged_ = true;  // this line says it all: refused saves add none
        if (o_.reportLock)
            LogLine(o_.topic + ": " + file_.string() +
                    ": the data folder is in use by another run of the game (it holds " +
                    lockFile.string() +
                    "); this run saves nothing and keeps its changes in memory until it ends");
    } else if (!folderExists && (err == ENOENT || err == ENOTDIR)) {
        lock_ = LockState::NotTried;  // the first save makes the folder, then locks
    } else {
        lock_ = LockState::Unavailable;
        lockProblem_ = lockFile.string() + " (" + FileErrorText(err) + ")";
    }
}

SavedFile::Source SavedFile::Load(const Reader& read) {
    stale_ = false;
    pending_.clear();
    newerFormat_ = 0;
    failureLogged_ = false;
    backupFailureLogged_ = false;
    failure_.clear();
    loaded_ = true;
    if (file_.empty()) return Source::Fresh;
    TakeLock(false);
    // Another run owns the folder: read, and change nothing in it.
    if (!lockedOut()) RemoveLeftovers();

    const std::string name = file_.string();
    const std::string fileName = file_.filename().string();
    const std::string backupName = backup_.filename().string();
    const std::string head = o_.topic + ": " + name + ": ";
    auto newer = [&](const Reading& r) {
        newerFormat_ = std::max<long long>(r.format, kFormat + 1);
        return "written by a newer version of the game (format " + std::to_string(r.format) +
               "; this one reads format " + std::to_string(kFormat) +
               ") and left untouched; this run starts with " + o_.fresh +
               " and keeps its changes in memory only";
    };

    // What is wrong with the file itself; empty when it is fine or absent.
    std::string line;
    bool missing = false;
    {
        std::string text;
        int err = fs_->Read(file_, o_.limit, text);
        if (err == 0) {
            Reading r = read(text);
            if (r.kind == Reading::Kind::Good) {
                if (std::string l = Adopted(r, file_, ""); !l.empty()) LogLine(l);
                return Source::File;
            }
            if (r.kind == Reading::Kind::Newer) {
                LogLine(head + newer(r));
                return Source::Fresh;
            }
            line = head + r.problem;
        } else if (err == ENOENT || err == ENOTDIR) {
            missing = true;
        } else {
            line = head + "cannot be read (" + FileErrorText(err, o_.limit, file_) + ")";
        }
    }
    if (!line.empty()) {
        line += KeepAside(file_, true) ? "; moved aside as " + fileName + ".corrupt"
                                       : "; could not be moved aside and will not be overwritten";
    }
    // An earlier start may have kept progress aside that no file holds now.
    const std::string note = missing ? CorruptNote() : "";

    // The backup: the file as it was before the last save.
    std::string text;
    int err = fs_->Read(backup_, o_.limit, text);
    if (err == ENOENT || err == ENOTDIR) {
        if (!line.empty()) {
            LogLine(line + "; starting with " + o_.fresh);
        } else if (!note.empty()) {
            LogLine(head + "missing, and so is " + backupName + "; starting with " + o_.fresh +
                    note);
        }
        return Source::Fresh;
    }
    if (line.empty()) line = head + "missing";
    if (err == 0) {
        Reading b = read(text);
        if (b.kind == Reading::Kind::Good) {
            LogLine(Adopted(b, backup_, line + "; restored from " + backupName) + note);
            stale_ = true;  // the next save writes the file again
            return Source::Backup;
        }
        if (b.kind == Reading::Kind::Newer) {
            LogLine(line + "; the backup " + backupName + " is " + newer(b) + note);
            return Source::Fresh;
        }
        line += "; the backup " + backupName + ": " + b.problem;
    } else {
        line += "; the backup " + backupName + " cannot be read (" +
                FileErrorText(err, o_.limit, backup_) + ")";
    }
    line += KeepAside(backup_, true) ? ", moved aside as " + backupName + ".corrupt"
                                     : ", could not be moved aside and will not be overwritten";
    LogLine(line + "; starting with " + o_.fresh + note);
    return Source::Fresh;
}

// "; settings.json.corrupt ... may hold ...", when a file kept aside by an
// earlier start is there while the file itself is missing.
std::string SavedFile::CorruptNote() const {
    std::string names;
    for (const std::filesystem::path& p :
         {WithSuffix(file_, ".corrupt"), WithSuffix(backup_, ".corrupt")}) {
        std::string ignored;
        int err = fs_->Read(p, 0, ignored);
        if (err == ENOENT || err == ENOTDIR) continue;
        names += (names.empty() ? "" : " and ") + p.filename().string();
    }
    if (names.empty()) return "";
    return "; " + names + ", kept aside by an earlier start, may hold later progress " +
           "(rename it to " + file_.filename().string() + " to go back to it)";
}

// The line to log about a good file that memory now holds (from the file
// itself or the backup); `line` is what there is to say already of how it came
// to this file. Entries left out are listed, after the file has been copied
// aside.
std::string SavedFile::Adopted(const Reading& r, const std::filesystem::path& from,
                               std::string line) {
    const std::vector<std::string>& skipped = r.skipped;
    if (skipped.empty()) return line;
    line += line.empty() ? o_.topic + ": " + from.string() + ": skipped " : "; skipped ";
    line += std::to_string(skipped.size()) + (skipped.size() == 1 ? " entry" : " entries") +
            " of the wrong kind: ";
    for (size_t i = 0; i < skipped.size() && i < kMaxListedEntries; ++i) {
        if (i > 0) line += ", ";
        line += skipped[i];
    }
    if (skipped.size() > kMaxListedEntries) {
        line += " and " + std::to_string(skipped.size() - kMaxListedEntries) + " more";
    }
    const std::string aside = from.filename().string() + ".corrupt";
    std::string why;
    if (KeepAside(from, false, &why)) {
        line += "; the original is kept as " + aside;
    } else if (!lockedOut()) {
        line += "; the original could not be copied aside yet (" + why +
                "), so it is not replaced until it is";
    }
    stale_ = !lockedOut();
    return line;
}

void SavedFile::RemoveLeftovers() {
    std::vector<std::string> names;
    if (fs_->List(dir_, names) != 0) return;
    for (const std::filesystem::path& own :
         {file_, backup_, WithSuffix(file_, ".corrupt"), WithSuffix(backup_, ".corrupt")}) {
        const std::string fileName = own.filename().string();
        for (const std::string& name : names) {
            long pid = TempFilePid(name, fileName);
            // Another game running on the same folder may be saving right now.
            if (pid < 0 || (pid > 0 && ProcessRuns(pid))) continue;
            fs_->Remove(dir_ / name);
        }
    }
}

// Moves (`move`) or copies a file that memory does not fully hold to
// `<its name>.corrupt`, so that no later save can throw its contents away. A
// copy that fails is tried again before each save; so is a move.
bool SavedFile::KeepAside(const std::filesystem::path& path, bool move, std::string* why) {
    if (lockedOut()) return false;
    const std::filesystem::path aside = WithSuffix(path, ".corrupt");
    int err = 0;
    std::string what;
    if (move) {
        err = fs_->Rename(path, aside);
        if (err != 0) what = "cannot rename it (" + FileErrorText(err) + ")";
    } else {
        err = CopyDurably(*fs_, path, aside, o_.limit, what);
    }
    if (err != 0 && err != ENOENT) {
        if (why) *why = what;
        pending_.push_back({path, move});
        return false;
    }
    stale_ = true;
    return true;
}

bool SavedFile::Save(bool changed, const std::function<std::string()>& text) {
    if (file_.empty()) return true;
    if (!loaded_) {
        // Replacing a file that was never read would throw its contents away.
        return Fail("Save() before Load(), the file was never read");
    }
    if (!changed && !stale_) return true;
    if (newerFormat_ != 0) {
        return Fail("it is of a newer format (" + std::to_string(newerFormat_) +
                    ") than this game writes (" + std::to_string(kFormat) +
                    ") and is not overwritten");
    }
    if (lockedOut()) return Fail("the data folder is in use by another run of the game");
    if (int err = fs_->MakeFolders(dir_)) {
        return Fail("cannot create the folder " + dir_.string() + " (" + FileErrorText(err) + ")");
    }
    if (lock_ != LockState::Held) {
        TakeLock(true);
        if (lockedOut()) return Fail("the data folder is in use by another run of the game");
    }
    const std::filesystem::path tmp = TempPathFor(file_);
    std::string why;
    if (!WriteNewFile(*fs_, tmp, text(), why)) return Fail(why);

    // The new file is whole on disk: only now are files kept aside, and the
    // old file kept as the backup. A file that cannot be kept aside is not
    // replaced.
    while (!pending_.empty()) {
        const Pending p = pending_.back();
        pending_.pop_back();
        if (!KeepAside(p.path, p.move, &why)) {
            fs_->Remove(tmp);
            return Fail(p.path.filename().string() + " could not be kept aside (" + why +
                        ") and is left as it is");
        }
    }
    const std::string backupProblem = KeepBackup();
    if (int err = fs_->Rename(tmp, file_)) {
        fs_->Remove(tmp);
        return Fail("cannot replace it with " + tmp.string() + " (" + FileErrorText(err) + ")");
    }
    // Makes the renames durable. On a failure the new file is in place but may
    // not survive a power loss: the save counts as failed and is tried again.
    if (int err = fs_->SyncFolder(dir_)) {
        return Fail("cannot sync the folder " + dir_.string() + " (" + FileErrorText(err) + ")");
    }
    if (backupProblem.empty()) {
        backupFailureLogged_ = false;
    } else if (!backupFailureLogged_) {
        backupFailureLogged_ = true;
        LogLine(o_.topic + ": " + file_.string() + ": saved, but the previous file could not be " +
                "kept as " + backup_.filename().string() + ": " + backupProblem +
                "; the older backup stays");
    }
    if (lock_ == LockState::Unavailable && !lockFailureLogged_) {
        lockFailureLogged_ = true;
        LogLine(o_.topic + ": " + file_.string() + ": saved without the folder's lock: cannot " +
                "lock " + lockProblem_ + "; another run of the game on this folder would not be " +
                "kept out");
    }
    stale_ = false;
    failureLogged_ = false;
    failure_.clear();
    return true;
}

// Keeps the file that the save is about to replace as the backup, whole at
// every instant (CopyDurably). Returns what went wrong, if anything.
std::string SavedFile::KeepBackup() {
    std::string why;
    int err = CopyDurably(*fs_, file_, backup_, o_.limit, why);
    return err == 0 || err == ENOENT ? "" : why;  // ENOENT: nothing to keep, the first save
}

bool SavedFile::Fail(const std::string& what) {
    failure_ = what;
    if (!failureLogged_) {
        failureLogged_ = true;
        LogLine(o_.topic + ": " + file_.string() + ": save failed: " + what +
                "; the changes stay in memory");
    }
    return false;
}

const char* SavedFile::KindName(const nlohmann::json& j) {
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

bool SavedFile::ReadJsonObject(const std::string& text, nlohmann::json& doc, Reading& out) {
    out = Reading{};
    auto unusable = [&](std::string problem) {
        out.kind = Reading::Kind::Unusable;
        out.problem = std::move(problem);
        return false;
    };
    JsonProblem problem;
    if (!ParseJson(text, 0, doc, problem)) {
        return unusable((problem.line > 0 ? "line " + std::to_string(problem.line) + ", column " +
                                                std::to_string(problem.column) + ": "
                                          : "") +
                        problem.reason);
    }
    if (!doc.is_object()) {
        return unusable(std::string("top level is ") + KindName(doc) + ", not an object");
    }
    if (auto it = doc.find("format"); it != doc.end()) {
        // A later game may store its files differently: any whole number
        // above ours is such a format (JSON reads those as unsigned).
        if (it->is_number_unsigned() && it->get<unsigned long long>() > kFormat) {
            out.kind = Reading::Kind::Newer;
            out.format = static_cast<long long>(std::min<unsigned long long>(
                it->get<unsigned long long>(), std::numeric_limits<long long>::max()));
            return false;
        }
        if (!it->is_number_integer() || it->get<long long>() != kFormat) {
            // A list or an object is named by its kind: it may nest
            // arbitrarily deep, and its text says nothing useful.
            const std::string shown =
                !it->is_structured() ? Excerpt(it->dump(), 40) : KindName(*it);
            return unusable("/format: " + shown + " is not a format this game reads (" +
                            std::to_string(kFormat) + ")");
        }
    }
    out.kind = Reading::Kind::Good;
    return true;
}

}  // namespace glowwood
