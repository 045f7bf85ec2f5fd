#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A hook that hides the object it sits on: the last one created registers
// itself, and CostumizeHidden (a button or event of any scene object) hides it.
class CostumizeCompleteLevel : public Behaviour {
public:
    static inline Ref<GameObject> go;

    static void Describe(Schema<CostumizeCompleteLevel>& s) {
        s.op("CostumizeHidden", &CostumizeCompleteLevel::HideRegistered);
    }

    void OnCreate() override { go = Ref<GameObject>(&gameObject()); }

    static void CostumizeHidden() {
        if (go) go->SetActive(false);
    }

private:
    // The same, for scene buttons and animation events.
    void HideRegistered() { CostumizeHidden(); }
};

}  // namespace glowwood
