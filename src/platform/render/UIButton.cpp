/*
 * Counts who is holding a button and runs its bindings as they press and let go.
 */
#include "platform/render/UIButton.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/UISystem.h"

namespace glowwood {

void UIButton::OnCreate() { world().System<UISystem>(); }

bool UIButton::KeyHeldBack(const std::string& key) {
    return std::find(keysHeldBack.begin(), keysHeldBack.end(), key) != keysHeldBack.end();
}

void UIButton::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Counted before the calls, so held() is already true inside the onPress bindings.
    ++holders_;
    for (const OpBinding& b : onPress) b.Invoke();
}

void UIButton::Release(bool click) {
    // OnDisable zeroes the count, so a release arriving after it runs neither onRelease nor
    // onClick.
    if (holders_ == 0) return;
    --holders_;
    // The bindings are copied: a call may switch this very button off.
    std::vector<OpBinding> release = onRelease;
    std::vector<OpBinding> clicks = click ? onClick : std::vector<OpBinding>{};
    for (const OpBinding& b : release) b.Invoke();
    for (const OpBinding& b : clicks) b.Invoke();
}

}  // namespace glowwood
