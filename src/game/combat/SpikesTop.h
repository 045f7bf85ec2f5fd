#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Ceiling spikes that drop (animation bool "move") while one of `buttons` is
// pressed (pure green) and come back up 0.75 s later, when every button of
// `allButtons` is made red again and put back up at `buttonUP`. A reset is
// begun on every frame the spikes are down, so a button held pressed drops
// them again right after each reset.
class SpikesTop : public Behaviour {
public:
    static constexpr float kResetDelay = 0.75f;

    float buttonUP = 0;
    std::vector<Ref<Sprite>> buttons;
    std::vector<Ref<Sprite>> allButtons;
    Ref<Animator> anim;
    bool top = false;

    static void Describe(Schema<SpikesTop>& s) {
        s.field("buttonUP", &SpikesTop::buttonUP)
            .field("buttons", &SpikesTop::buttons)
            .field("allButtons", &SpikesTop::allButtons);
    }

    void OnStart() override;
    void OnFrame() override;

private:
    Sequence Reset();
};

}  // namespace glowwood
