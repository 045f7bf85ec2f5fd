/*
 * Destroys what enters its trigger when the tag matches exactly, so one area clears one tag.
 */
#include "game/combat/Destroyer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Destroyer::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag == others) world().Destroy(other.gameObject());
}

}  // namespace glowwood
