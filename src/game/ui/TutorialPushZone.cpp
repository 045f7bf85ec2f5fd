#include "game/ui/TutorialPushZone.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void TutorialPushZone::OnTriggerEnter(Collider& other) {
    if (pushed || other.gameObject().tag != tag) return;
    pushed = true;
    // Copied: a call may end this very object.
    const std::vector<OpBinding> calls = onPushed;
    for (const OpBinding& b : calls) b.Invoke();
}

}  // namespace glowwood
