#include "platform/store/DurableWrite.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <system_error>

namespace glowwood {

namespace {
std::atomic<unsigned> g_tempCounter{0};
}  // namespace

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::filesystem::path TempPathFor(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    p += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++g_tempCounter);
    return p;
}

bool WriteNewFile(FileSystem& fs, const std::filesystem::path& path, const std::string& text,
                  std::string& why) {
    std::unique_ptr<FileSystem::NewFile> f;
    if (int err = fs.Create(path, f)) {
        why = "cannot create " + path.string() + " (" + ErrnoText(err) + ")";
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
    int closed = f->Close();
    if (err == 0 && closed != 0) {
        step = "close";
        err = closed;
    }
    if (err == 0) return true;
    fs.Remove(path);
    why = std::string("cannot ") + step + " " + path.string() + " (" + ErrnoText(err) + ")";
    return false;
}

bool ReplaceFileDurably(FileSystem& fs, const std::filesystem::path& file,
                        const std::string& text, std::string& why) {
    const std::filesystem::path dir = file.parent_path();
    if (int err = fs.MakeFolders(dir)) {
        why = "cannot create the folder " + dir.string() + " (" + ErrnoText(err) + ")";
        return false;
    }
    const std::filesystem::path tmp = TempPathFor(file);
    if (!WriteNewFile(fs, tmp, text, why)) return false;
    if (int err = fs.Rename(tmp, file)) {
        fs.Remove(tmp);
        why = "cannot replace it with " + tmp.string() + " (" + ErrnoText(err) + ")";
        return false;
    }
    if (int err = fs.SyncFolder(dir)) {
        why = "cannot sync the folder " + dir.string() + " (" + ErrnoText(err) + ")";
        return false;
    }
    return true;
}

}  // namespace glowwood
