#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace glowwood {

class World;
class GameObject;

// The name of a template (prefab) that can be spawned, as a scene sets it.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// Where scenes and templates come from: the scene library reads them from
// files; tests may build them in code.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Whether a scene of that name can be built at all.
    virtual bool HasScene(const std::string& name) const { return !name.empty(); }
    // Builds the named scene into the (empty) world; false with a reason.
    virtual bool BuildScene(const std::string& name, World& world, std::string* error) = 0;
    // Starts reading in the background what the named scene will need (its
    // sounds), so that building it later waits for no file. A hint: nothing
    // happens for an unknown scene, and building works the same without it.
    virtual void ReadAhead(const std::string& name) { (void)name; }
    // Called once a frame: takes in what reading ahead has finished.
    virtual void Poll() {}
    // Builds one copy of a template at a world position, under an optional
    // parent. Returns an empty reference, with a reason, when it cannot.
    virtual Ref<GameObject> Spawn(const TemplateRef& t, World& world, glm::vec3 position,
                                  GameObject* parent, std::string* error) = 0;
};

}  // namespace glowwood
