#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows the game-over screen exactly while the character has no hearts left.
class HandleGameOver : public Behaviour {
public:
    Ref<GameObject> canvasGameOver;

    static void Describe(Schema<HandleGameOver>& s) {
        s.field("canvasGameOver", &HandleGameOver::canvasGameOver);
    }

    void OnFrame() override;
};

}  // namespace glowwood
