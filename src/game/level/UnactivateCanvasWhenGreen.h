#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// On every frame on which its own sprite is pure green (whoever set it), stops
// the character and hides the listed on-screen controls. Nothing brings them
// back.
class UnactivateCanvasWhenGreen : public Behaviour {
public:
    std::vector<Ref<GameObject>> canvasControllers;
    Ref<Sprite> sr;  // its own sprite, found on start

    static void Describe(Schema<UnactivateCanvasWhenGreen>& s) {
        s.field("canvasControllers", &UnactivateCanvasWhenGreen::canvasControllers);
    }

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace glowwood
