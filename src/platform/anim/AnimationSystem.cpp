#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace glowwood {

void AnimationSystem::Animate(float delta) {
    // An animation event may create animators; they start on the next frame.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime ? Time::unscaledDelta : delta);
    }
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

void AnimationSystem::Add(Animator& a) {
    animators_.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
    // Leaves a hole, so that a removal in the middle of a frame's pass does
    // not shift the animators still to come.
    auto it = std::find(animators_.rbegin(), animators_.rend(), &a);
    if (it == animators_.rend()) return;
    *it = nullptr;
    holes_ = true;
}

size_t AnimationSystem::count() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                             [](Animator* a) { return a != nullptr; }));
}

}  // namespace glowwood
