#pragma once
#include <memory>

namespace glowwood {

// Base of everything a Ref can hold: scene objects and their components.
// Destroying marks the object; the memory lives on while references hold it,
// so plain data stays readable after the object is gone.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    bool IsDestroyed() const { return destroyed_; }

protected:
    friend class World;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

}  // namespace glowwood
