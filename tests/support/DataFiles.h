#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace glowwood {

// Files of test data kept in folders by kind (tests/data/bad/<kind>/...,
// tests/data/fuzz-regressions/<target>/...), read whole, as parameters of a
// table-driven test.
struct DataFile {
    std::string folder;  // the kind: "scenes", "replay", ...
    std::filesystem::path file;
};

// Test names and failure messages show the file, not the struct's bytes.
inline void PrintTo(const DataFile& f, std::ostream* os) {
    *os << f.folder << "/" << f.file.filename().string();
}

// Every regular file in root/<folder> for each folder (a missing folder has
// none), leaving out names with the extension `skip`; sorted by path.
inline std::vector<DataFile> DataFilesIn(const std::filesystem::path& root,
                                         std::initializer_list<const char*> folders,
                                         std::string_view skip = "") {
    std::vector<DataFile> out;
    for (const char* folder : folders) {
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(root / folder, ec))
            if (e.is_regular_file() && (skip.empty() || e.path().extension() != skip))
                out.push_back({folder, e.path()});
    }
    std::sort(out.begin(), out.end(),
              [](const DataFile& a, const DataFile& b) { return a.file < b.file; });
    return out;
}

// A test name from the file: "<folder>_<stem>" with every other character
// than a letter or a digit turned into '_'.
inline std::string DataFileTestName(const ::testing::TestParamInfo<DataFile>& info) {
    std::string n = info.param.folder + "_" + info.param.file.stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the file's folder when needed.
inline void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace glowwood
