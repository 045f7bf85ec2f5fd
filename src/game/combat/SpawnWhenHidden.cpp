#include "game/combat/SpawnWhenHidden.h"

#include "game/combat/CombatHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace glowwood {

void SpawnWhenHidden::OnDisable() {
    // Being destroyed (the scene left) leaves the object's own flag on; the
    // game switching the object off does not.
    if (played_ && !gameObject().activeSelf()) SpawnAt(world(), fx, transform().position());
}

}  // namespace glowwood
