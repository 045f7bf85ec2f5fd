#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

class World;

// Reads animator assets (ANIMATIONS/NAME.json under an asset root) and keeps
// each one once per process. Everything is checked while it is read; each
// problem is one line "FILE: /json/path: what was expected".
class AnimatorLibrary {
public:
    static constexpr int kFormat = 1;

    // The asset root animators read from: the one set here if any (an empty
    // path clears it), else the root of the world's scene library, else the
    // game's own asset folder.
    static void SetRoot(std::filesystem::path assetRoot);
    static std::filesystem::path Root(const World* world);
    static std::filesystem::path PathOf(const std::filesystem::path& assetRoot,
                                        const std::string& name);

    // The named asset, read on first use. A missing or broken asset gives
    // null; its errors go to the developer log the first time only.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name,
                                                          const World* world);
    // Reads one file, uncached; every problem is added to `errors`. The asset
    // is named `name`, or after the file when that is empty.
    static std::shared_ptr<const AnimatorController> ReadFile(const std::filesystem::path& file,
                                                              std::vector<std::string>& errors,
                                                              const std::string& name = "");
    // Reads a parsed document. `name` is the asset name, `file` names it in
    // messages; component types, fields and operations are checked against
    // `registry`.
    static std::shared_ptr<const AnimatorController> Read(const Json& doc, const std::string& name,
                                                          const std::string& file,
                                                          const Registry& registry,
                                                          std::vector<std::string>& errors);

    // Checks every asset under assetRoot/animations; one line per problem.
    static std::vector<std::string> CheckAll(const std::filesystem::path& assetRoot);

    // Forgets every asset read so far (tests that rewrite a file).
    static void ClearCache();

    // Assets that Load found missing or broken since the process started: a
    // run that met one did not play what its scenes describe.
    static int FailedLoads();
};

}  // namespace glowwood
