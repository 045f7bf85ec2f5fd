#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace glowwood {

class GameObject;
class Transform;
class World;
class Collider;

// The contact hooks, as bits (Behaviour::contactHooks).
enum ContactHook : uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerLeave = 4,
    kCollisionBegin = 8,
    kCollisionContinue = 16,
    kCollisionEnd = 32,
    kAllContactHooks = 63,
};

// Base of every component on a scene object: the game's behaviours and the
// engine's own parts (bodies, colliders, sprites, animators, sound sources).
// The hooks are empty by default; the world calls them in the frame order.
class Behaviour : public Object {
public:
    ~Behaviour() override = default;

    // A component of class T, knowing which contact hooks T overrides (the
    // physics world calls only those). GameObject::AddComponent and the
    // scene registry make components this way.
    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        made->contactHooks_ = ContactHooksOf<T>();
        return made;
    }
    // The contact hooks class T overrides (its own or a base's between it
    // and Behaviour). A hook T declares out of reach (private) counts too.
    template <class T>
    static constexpr uint8_t ContactHooksOf();
    // The hooks this component's class overrides; all of them for one made
    // some other way, as the class is not known then.
    uint8_t contactHooks() const { return contactHooks_; }

    // First time the object is active in the hierarchy.
    virtual void OnCreate() {}
    // Before the behaviour's first frame tick.
    virtual void OnStart() {}
    // Each time the behaviour becomes active (after OnCreate the first time),
    // and each time it stops being active (deactivated or destroyed).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerLeave(Collider& other) {}
    virtual void OnCollisionBegin(Collider& other) {}
    virtual void OnCollisionContinue(Collider& other) {}
    virtual void OnCollisionEnd(Collider& other) {}
    // Right before the behaviour is destroyed.
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    // A behaviour that is switched off gets no hooks; its object stays.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this behaviour.
    void StartSequence(Sequence s);
    void StopAllSequences() { sequences_.clear(); }
    size_t runningSequences() const { return sequences_.size(); }

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable not since
    uint8_t contactHooks_ = kAllContactHooks;
    bool sequencing_ = false;  // on the world's list of behaviours with sequences
    uint64_t serial_ = 0;      // the order in which the world was given it
    std::vector<Sequence> sequences_;
    std::shared_ptr<GameObject> owner_;  // set once the object is destroyed
};

// A hook that T does not override is found as Behaviour's own.
#define GLOWWOOD_HOOK_BIT(hook, bit)                                                        \
    if constexpr (!requires { &T::hook; })                                                  \
        hooks |= bit;                                                                       \
    else if constexpr (!std::is_same_v<decltype(&T::hook), void (Behaviour::*)(Collider&)>) \
        hooks |= bit;

template <class T>
constexpr uint8_t Behaviour::ContactHooksOf() {
    uint8_t hooks = 0;
    GLOWWOOD_HOOK_BIT(OnTriggerEnter, kTriggerEnter)
    GLOWWOOD_HOOK_BIT(OnTriggerStay, kTriggerStay)
    GLOWWOOD_HOOK_BIT(OnTriggerLeave, kTriggerLeave)
    GLOWWOOD_HOOK_BIT(OnCollisionBegin, kCollisionBegin)
    GLOWWOOD_HOOK_BIT(OnCollisionContinue, kCollisionContinue)
    GLOWWOOD_HOOK_BIT(OnCollisionEnd, kCollisionEnd)
    return hooks;
}

#undef GLOWWOOD_HOOK_BIT

}  // namespace glowwood
