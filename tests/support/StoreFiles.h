#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SavedFile.h"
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
