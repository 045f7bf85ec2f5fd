#pragma once
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace glowwood {

// A new folder of the caller's own under the system's temporary folder:
// `prefix` and six random characters (mkdtemp, which never hands out a name
// that exists). Test binaries run side by side, and under Node every process
// has the same id, so no name is made from the process id.
inline std::filesystem::path ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

}  // namespace glowwood
