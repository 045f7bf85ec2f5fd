#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneSource.h"
#include "platform/core/World.h"

namespace glowwood {

// Scenes made in code for behaviour tests: every scene that is built is
// recorded by name, and a builder may fill it. Every name exists.
class CodeScenes : public SceneSource {
public:
    std::vector<std::string> built;
    std::map<std::string, std::function<void(World&)>> builders;

    bool BuildScene(const std::string& name, World& world, std::string*) override {
        built.push_back(name);
        if (auto it = builders.find(name); it != builders.end()) it->second(world);
        return true;
    }
    Ref<GameObject> Spawn(const TemplateRef&, World&, glm::vec3, GameObject*,
                          std::string*) override {
        return {};
    }
};

}  // namespace glowwood
