#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace glowwood {

class GameObject;
class Transform;
class World;
class Collider;

// Base of every component on a scene object: the game's behaviours and the
// engine's own parts (bodies, colliders, sprites, animators, sound sources).
// The hooks are empty by default; the world calls them in the frame order.
class Behaviour : public Object {
public:
    ~Behaviour() override = default;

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
    std::vector<Sequence> sequences_;
    std::shared_ptr<GameObject> owner_;  // set once the object is destroyed
};

}  // namespace glowwood
