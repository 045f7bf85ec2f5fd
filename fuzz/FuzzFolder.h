#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace glowwood {

// A scratch folder for one fuzzing process, removed when it ends. Files the
// input becomes are written here, so each reader is fed through its real
// file path.
class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& label);
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to path()/relative, making folders on the way.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;
    // Links path()/relative to an existing file or folder.
    void Link(const std::filesystem::path& relative, const std::filesystem::path& target) const;
    // Empties path()/relative (a folder) or removes it (a file).
    void Clear(const std::filesystem::path& relative) const;

    // The game's own asset folder.
    static std::filesystem::path GameAssets();
    // The input cut at every `separator` (a separator at the end gives an
    // empty last part); at most `maxParts`, the last one keeping the rest.
    static std::vector<std::string_view> Split(std::string_view input, char separator,
                                               size_t maxParts);

private:
    std::filesystem::path path_;
};

}  // namespace glowwood
