#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An elevator's running sound: the object `sfx` (whose own source plays when
// activated) is active exactly while both signs show green.
class ElevatorSFX : public Behaviour {
public:
    std::vector<Ref<Sprite>> signs;
    Ref<GameObject> sfx;

    static void Describe(Schema<ElevatorSFX>& s) {
        s.field("signs", &ElevatorSFX::signs).atLeast(2).field("sfx", &ElevatorSFX::sfx);
    }

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace glowwood
