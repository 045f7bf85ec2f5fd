#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows the swap and sword buttons only once those abilities are owned: entry
// 0 of each list is the on-screen button, entry 1 its copy in the control
// layout editor, shown only while the editor is open.
class HandleSwapAndSword : public Behaviour {
public:
    std::vector<Ref<GameObject>> buttonSword;
    std::vector<Ref<GameObject>> buttonSwap;

    static void Describe(Schema<HandleSwapAndSword>& s) {
        s.field("buttonSword", &HandleSwapAndSword::buttonSword)
            .atLeast(2)
            .field("buttonSwap", &HandleSwapAndSword::buttonSwap)
            .atLeast(2);
    }

    void OnFrame() override {
        CheckSwapButton();
        CheckSwordButton();
        HandleCostumizeButton();
    }

    // "swap" = "true" and save; "sword" = "true" and save.
    static void ActivateSaveButtonSwap();
    static void ActivateSaveButtonSword();

private:
    void CheckSwapButton();
    void CheckSwordButton();
    void HandleCostumizeButton();
};

}  // namespace glowwood
