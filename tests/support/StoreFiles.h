#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SavedFile.h"
#include "platform/store/Store.h"
#include "support/DataFiles.h"

namespace glowwood {

// What the store's tests share: a scratch folder per test, whole-file reads
// and writes, and the developer log captured.

// The names in a folder, sorted, but for the lock file that every store
// loading the folder makes (its own tests look for it).
inline std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename() != SavedFile::kLockName)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Captures developer-log lines for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        previous_ = Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

// Another running game holding the data folder `dir`: a child process that
// loads a store there, saves `key` as "true" and holds the folder until
// Release() (or the end of the object).
class HeldElsewhere {
public:
    HeldElsewhere(const std::filesystem::path& dir, const std::string& key) {
        if (::pipe(ready_) != 0 || ::pipe(done_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            Store s(dir);
            s.Load();
            s.SetString(key, "true");
            char byte = 0;
            if (!s.Save() || ::write(ready_[1], "k", 1) != 1 || ::read(done_[0], &byte, 1) != 1)
                ::_exit(3);
            ::_exit(0);
        }
        char byte = 0;
        holding_ = child_ > 0 && ::read(ready_[0], &byte, 1) == 1;
    }
    ~HeldElsewhere() { Release(); }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    // The child has saved and holds the folder.
    bool holding() const { return holding_; }
    // Lets the child end; true when it saved and ended cleanly.
    bool Release() {
        if (child_ <= 0) return false;
        int status = -1;
        const bool told = ::write(done_[1], "k", 1) == 1;
        const bool ended = ::waitpid(child_, &status, 0) == child_;
        for (int fd : {ready_[0], ready_[1], done_[0], done_[1]}) ::close(fd);
        child_ = 0;
        return told && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t child_ = 0;
    bool holding_ = false;
};

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("glowwood-store-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path File() const { return dir_ / "settings.json"; }
    std::filesystem::path Backup() const { return dir_ / "settings.json.bak"; }
    std::filesystem::path Corrupt() const { return dir_ / "settings.json.corrupt"; }

    std::filesystem::path dir_;
};

}  // namespace glowwood
