#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/scene/SceneLibrary.h"
#include "BuildPaths.h"

namespace glowwood {

// The game's scene library (its templates and animators) plus scenes written
// in a test, so that a test can load and reload a scene made of the real
// templates: world.LoadSceneNow(name).
class InlineScenes : public SceneLibrary {
public:
    explicit InlineScenes(std::filesystem::path root = GLOWWOOD_ASSET_DIR)
        : SceneLibrary(std::move(root)) {}

    // A scene document: {"format": 1, "objects": [...]}.
    void Add(const std::string& name, Json doc) { docs_[name] = std::move(doc); }

    bool HasScene(const std::string& name) const override {
        return docs_.count(name) > 0 || SceneLibrary::HasScene(name);
    }
    bool BuildScene(const std::string& name, World& world, std::string* error) override {
        auto it = docs_.find(name);
        if (it == docs_.end()) return SceneLibrary::BuildScene(name, world, error);
        std::vector<std::string> errors;
        bool ok = BuildDocument(it->second, "test scene " + name, world, errors);
        if (!ok && error) *error = errors.empty() ? "failed" : errors.front();
        return ok;
    }

private:
    std::map<std::string, Json> docs_;
};

}  // namespace glowwood
