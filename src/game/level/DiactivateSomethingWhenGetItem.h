#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Guards a place: once the character has entered its trigger area, the
// stored "diactivate" is "true" for good and every guard created afterwards,
// in any scene, hides its listed objects. The current scene stays as it is.
// The write is not saved by itself; the next save of anything makes it last.
class DiactivateSomethingWhenGetItem : public Behaviour {
public:
    std::vector<Ref<GameObject>> diactivate;

    static void Describe(Schema<DiactivateSomethingWhenGetItem>& s) {
        s.field("diactivate", &DiactivateSomethingWhenGetItem::diactivate);
    }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
