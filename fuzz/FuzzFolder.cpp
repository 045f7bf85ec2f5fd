/*
 * Makes a uniquely named folder under the system's temporary directory, fills it for one process
 * and deletes the whole tree in the destructor. Writing, linking and clearing join a relative path
 * to that root; the first two create missing parent folders. Cutting an input into parts needs no
 * folder, so it is static.
 */
#include "FuzzFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "BuildPaths.h"

#ifndef GLOWWOOD_ASSET_DIR
#define GLOWWOOD_ASSET_DIR "assets"
#endif

namespace glowwood {

namespace fs = std::filesystem;

FuzzFolder::FuzzFolder(const std::string& label) {
    fs::path base = fs::temp_directory_path();
    std::string pattern = (base / ("glowwood-fuzz-" + label + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place and creates the folder, so the buffer must be
    // writable and holds the real path only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("fuzz: cannot make a folder in " + base.string());
    path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void FuzzFolder::Write(const fs::path& relative, std::string_view bytes) const {
    fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzFolder::Link(const fs::path& relative, const fs::path& target) const {
    fs::path link = path_ / relative;
    fs::create_directories(link.parent_path());
    std::error_code ec;
    // A symlink cannot replace an existing name, so any earlier entry goes first.
    fs::remove(link, ec);
    fs::create_symlink(fs::absolute(target), link);
}

void FuzzFolder::Clear(const fs::path& relative) const {
    std::error_code ec;
    fs::remove_all(path_ / relative, ec);
}

fs::path FuzzFolder::GameAssets() {
    return fs::path(GLOWWOOD_ASSET_DIR);
}

std::vector<std::string_view> FuzzFolder::Split(std::string_view input, char separator,
                                                size_t maxParts) {
    std::vector<std::string_view> parts;
    // Stops one short of maxParts, leaving room for the rest: "a,b,c" with 2 gives "a" and "b,c".
    while (parts.size() + 1 < maxParts) {
        size_t at = input.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + 1);
    }
    parts.push_back(input);
    return parts;
}

}  // namespace glowwood
