/*
 * Each frame looks up the chosen boss, decides whether its bar should show, and sizes the fill
 * from its current health. The highest health seen so far is kept in `full` and serves as the
 * fill's whole width.
 */
#include "game/ui/BossHealthBar.h"

#include <algorithm>

#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Spider.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace glowwood {

namespace {
template <class T>
const GameObject* Alive(const Ref<T>& instance) {
    return instance ? &instance->gameObject() : nullptr;
}
}  // namespace

// A name that matches no boss, or a boss without an instance, gives -1, which hides the bar and
// empties the fill.
int BossHealthBar::Health() const {
    if (boss == "Spider" && Spider::Instance) return Spider::Instance->health;
    if (boss == "Butterfly" && Butterfly::Instance) return Butterfly::Instance->health;
    if (boss == "LastBoz" && LastBoz::Instance) return LastBoz::Instance->health;
    return -1;
}

void BossHealthBar::OnFrame() {
    const GameObject* body = boss == "Spider"      ? Alive(Spider::Instance)
                             : boss == "Butterfly" ? Alive(Butterfly::Instance)
                                                   : Alive(LastBoz::Instance);
    const int health = Health();
    // Only ever grows, so damage shrinks the share and not the scale.
    if (health > full) full = health;
    // A `fight` that was never set imposes no condition; one that is set but no longer resolves
    // hides the bar.
    bool show = body && body->activeInHierarchy() && health > 0 &&
                (fight.empty() || (fight && fight->activeInHierarchy()));
    if (show) {
        // On the screen: its fight is in view.
        const Camera* cam = Camera::main();
        const glm::vec2 screen = Input::screenSize();
        // With no main camera the on-screen test is skipped and `show` stays true.
        if (cam) {
            const glm::vec2 p = cam->WorldToScreenPoint(body->transform().position());
            show = p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
        }
    }
    if (bar && bar->activeSelf() != show) bar->SetActive(show);
    // Guards the division until some health was seen. With full 20 and health 5 the right anchor
    // is 0.25; -1 clamps to 0.
    if (fill && full > 0) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {
            std::clamp(static_cast<float>(health) / static_cast<float>(full), 0.0f, 1.0f), 1};
    }
}

}  // namespace glowwood
