/*
 * Ends the page through the inherited EndPage when a "Player" collider enters.
 */
#include "game/level/LCChapter5Page1.h"

#include "platform/physics/Collider.h"

namespace glowwood {

void LCChapter5Page1::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag == "Player") EndPage();
}

}  // namespace glowwood
