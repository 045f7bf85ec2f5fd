#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Sends "skip" to the animator on its own object (what skipping does to the
// cut-scene's animation or music is that animator's own).
class CutSkipTutorial : public Behaviour {
public:
    Ref<Animator> anim;

    static void Describe(Schema<CutSkipTutorial>& s) {
        s.op("SkipCutBgm", &CutSkipTutorial::SkipCutBgm);
    }

    void OnStart() override { anim = Ref<Animator>(GetComponent<Animator>()); }
    void SkipCutBgm() {
        if (anim) anim->SetTrigger("skip");
    }
};

}  // namespace glowwood
