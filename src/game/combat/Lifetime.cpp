/*
 * Waits out the lifetime in a sequence, then destroys the object.
 */
#include "game/combat/Lifetime.h"

#include "platform/core/World.h"

namespace glowwood {

Sequence Lifetime::End() {
    co_await Wait(seconds);
    world().Destroy(gameObject());
}

}  // namespace glowwood
