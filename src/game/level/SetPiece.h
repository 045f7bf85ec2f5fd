#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A staged moment on top of a page's own ending (it changes nothing the game
// reads): once, when it starts, the camera shows what happens and the world
// reacts. It starts when `watch` reaches the state `state` (the great tree
// lighting up), or when the boss named by `boss` ("Spider", "Butterfly",
// "LastBoz") is out of health, or when `appears` is switched on; whichever
// the scene sets. `delay` seconds of game time later it switches on every
// object of `reactions` (lights, bursts of fireflies, a brightening sky) and
// the follow camera looks at each of `focus` in turn, `look` seconds each.
class SetPiece : public Behaviour {
public:
    Ref<Animator> watch;
    std::string state;
    std::string boss;
    Ref<GameObject> appears;
    float delay = 0.0f;
    std::vector<Ref<GameObject>> focus;
    float look = 2.5f;
    std::vector<Ref<GameObject>> reactions;

    static void Describe(Schema<SetPiece>& s) {
        s.field("watch", &SetPiece::watch)
            .field("state", &SetPiece::state)
            .field("boss", &SetPiece::boss)
            .field("appears", &SetPiece::appears)
            .field("delay", &SetPiece::delay)
            .field("focus", &SetPiece::focus)
            .field("look", &SetPiece::look)
            .field("reactions", &SetPiece::reactions);
    }

    bool played() const { return played_; }

    void OnFrame() override;

private:
    bool Due() const;
    Sequence Play();
    bool played_ = false;
};

}  // namespace glowwood
