/*
 * Builds two crash-resistant steps from FileSystem calls: a new file that is synced before it
 * counts as written, and a copy prepared under a temporary name and renamed into place.
 * CopyDurably falls back on WriteNewFile when linking fails. Neither syncs the folder, so the
 * caller must do that to make the new names durable.
 */
#include "platform/store/DurableWrite.h"

#include <cerrno>
#include <memory>

#include "platform/core/Files.h"

namespace glowwood {

bool WriteNewFile(FileSystem& fs, const std::filesystem::path& path, const std::string& text,
                  std::string& why) {
    std::unique_ptr<FileSystem::NewFile> f;
    if (int err = fs.Create(path, f)) {
        why = "cannot create " + path.string() + " (" + FileErrorText(err) + ")";
        return false;
    }
    size_t written = 0;
    int err = 0;
    const char* step = "write";
    if ((err = f->Write(text, written)) == 0) {
        step = "flush";
        if ((err = f->Flush()) == 0) {
            step = "sync";
            err = f->Sync();
        }
    }
    // Close runs after a failed step too, but its error counts only when none came before, so the
    // message names the first failure.
    int closed = f->Close();
    if (err == 0 && closed != 0) {
        step = "close";
        err = closed;
    }
    if (err == 0) return true;
    fs.Remove(path);
    why = std::string("cannot ") + step + " " + path.string() + " (" + FileErrorText(err) + ")";
    return false;
}

int CopyDurably(FileSystem& fs, const std::filesystem::path& from, const std::filesystem::path& to,
                size_t limit, std::string& why) {
    const std::filesystem::path tmp = TempPathFor(to);
    int err = fs.Link(from, tmp);
    if (err == ENOENT) return ENOENT;
    const bool linked = err == 0;
    if (!linked) {
        std::string old;
        err = fs.Read(from, limit, old);
        if (err == ENOENT) return ENOENT;
        if (err != 0) {
            why =
                "cannot read " + from.filename().string() + " (" + FileErrorText(err, limit) + ")";
            return err;
        }
        // WriteNewFile returns no errno, so EIO stands for it; ENOENT would mean there was nothing
        // to copy.
        if (!WriteNewFile(fs, tmp, old, why)) return EIO;
    }
    if ((err = fs.Rename(tmp, to)) != 0) {
        fs.Remove(tmp);
        why = "cannot replace " + to.filename().string() + " (" + FileErrorText(err) + ")";
        return err;
    }
    // Renaming a name over another name of the same file (`to` already was
    // this file) leaves both names in place.
    if (linked) fs.Remove(tmp);
    return 0;
}

}  // namespace glowwood
