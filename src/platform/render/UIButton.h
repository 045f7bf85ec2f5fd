#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An on-screen button. A finger (or the mouse) going down on it calls
// `onPress`, lifting calls `onRelease`, and lifting while still on it calls
// `onClick`. Each finger holds its own button, so several can be held at
// once. The keys listed (keyboard or gamepad names) press it the same way,
// unless something that takes fingers is drawn over its centre. A
// `focusable` button can also be reached by moving the focus with the arrows,
// the d-pad or the stick and pressed with Return or the gamepad's A (the
// on-screen controls of play are not: their keys are the game's own). An
// `anyKey` button is pressed by every key and gamepad button.
class UIButton : public Behaviour {
public:
    std::vector<OpBinding> onPress;
    std::vector<OpBinding> onRelease;
    std::vector<OpBinding> onClick;
    std::vector<std::string> keys;
    bool interactable = true;
    bool focusable = true;
    bool anyKey = false;

    bool held() const { return holders_ > 0; }

    // Keys the game is steering something else with: while listed they press
    // no button (a finger still does). The firefly takes the arrows and WASD.
    static inline std::vector<std::string> keysHeldBack;
    static bool KeyHeldBack(const std::string& key);

    void Press();
    void Release(bool click);

    static void Describe(Schema<UIButton>& s) {
        s.field("onPress", &UIButton::onPress)
            .field("onRelease", &UIButton::onRelease)
            .field("onClick", &UIButton::onClick)
            .field("keys", &UIButton::keys)
            .field("interactable", &UIButton::interactable)
            .field("focusable", &UIButton::focusable)
            .field("anyKey", &UIButton::anyKey);
    }

    void OnCreate() override;
    void OnDisable() override { holders_ = 0; }

private:
    int holders_ = 0;
};

}  // namespace glowwood
