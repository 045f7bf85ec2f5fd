#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/Watched.h"

namespace glowwood {

class World;

// dynamic_cast<T*>(b), with whether a component's class is a T kept per
// class: the UI and the camera look components up by class every frame, and
// a dynamic_cast that fails walks the class's bases comparing their names.
template <class T>
T* ComponentCast(Behaviour* b) {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        thread_local std::unordered_map<const std::type_info*, bool> known;
        const std::type_info* type = &typeid(*b);
        auto at = known.find(type);
        if (at != known.end()) return at->second ? static_cast<T*>(b) : nullptr;
        T* t = dynamic_cast<T*>(b);
        known.emplace(type, t != nullptr);
        return t;
    } else {
        return dynamic_cast<T*>(b);
    }
}

// An entity of the loaded scene: name, tag, layer, active flag, parent and
// children, a transform and its components. The world owns every object;
// parents only list their children.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    // 0 to 31; colliders are on their object's layer. Setting it tells the
    // world (the physics filter follows).
    Watched<int, GameObject> layer{*this, 0};
    // The id the scene file gave this object ("" for objects made in code).
    std::string id;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents this object; with keepWorld its place on screen stays.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names joined by '/'.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto c = Behaviour::Make<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    Behaviour& AttachComponent(std::shared_ptr<Behaviour> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object's first T, else its descendants' (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Behaviour>>& components() const { return components_; }

    bool keptAcrossLoads() const { return keep_; }

    // The layer was set (Watched).
    void FieldSet();
    // Parts watched on this object, and on it and below it (World::Watch).
    uint32_t watchedParts() const { return watched_; }
    uint32_t watchedBelow() const { return watchedBelow_; }
    // The transform was set: told to the world when something is watched
    // on this object or below it (World::Watch).
    void NoteMoved() {
        if (watchedBelow_) TellMoved();
    }

private:
    friend class World;
    void TellMoved();
    World* world_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Behaviour>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keep_ = false;
    bool moveQueued_ = false;    // in the world's list of moved objects
    uint32_t watched_ = 0;       // watched parts on this object
    uint32_t watchedBelow_ = 0;  // on it and on every object below it
};

template <class T>
T* Behaviour::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace glowwood
