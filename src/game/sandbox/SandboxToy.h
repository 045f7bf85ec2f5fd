#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The sandbox's lamp and its button: the lamp's animation calls Blink, the
// on-screen button calls DropBox, which lifts the box back up to fall again.
class SandboxToy : public Behaviour {
public:
    Ref<GameObject> box;
    glm::vec3 dropFrom{0, 3, 0};
    Ref<Sprite> lamp;
    int blinks = 0;
    int drops = 0;

    static void Describe(Schema<SandboxToy>& s) {
        s.field("box", &SandboxToy::box)
            .field("dropFrom", &SandboxToy::dropFrom)
            .field("lamp", &SandboxToy::lamp)
            .op("Blink", &SandboxToy::Blink)
            .op("DropBox", &SandboxToy::DropBox);
    }

    void Blink();
    void DropBox();
};

}  // namespace glowwood
