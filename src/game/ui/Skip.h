#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The skip control of a cut-scene: Skipping ends the cut-scene (the gameplay
// gate opens on the next frame); UnabledCanvas hides the skip control itself.
class Skip : public Behaviour {
public:
    Ref<GameObject> cutscene;

    static void Describe(Schema<Skip>& s) {
        s.field("cutscene", &Skip::cutscene)
            .op("Skipping", &Skip::Skipping)
            .op("UnabledCanvas", &Skip::UnabledCanvas);
    }

    void Skipping() {
        if (cutscene) cutscene->SetActive(false);
    }
    void UnabledCanvas() { gameObject().SetActive(false); }
};

}  // namespace glowwood
