#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/World.h"

namespace glowwood {

class Animator;

// Advances every live animator of the world once a frame, in the order the
// animators were created, in the frame's animation step (after the timed
// sequences). Animators sign in when they are created and out when they are
// destroyed.
class AnimationSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void Animate(float delta) override;

    void Add(Animator& a);
    void Remove(Animator& a);
    // Animators signed in (live or not).
    size_t count() const;

private:
    std::vector<Animator*> animators_;
    bool holes_ = false;
};

}  // namespace glowwood
