/*
 * Switches the hint on tag matches. Contacts are not counted, so the first matching object to
 * leave hides it.
 */
#include "game/level/Clue.h"

#include "game/level/CompletionSteps.h"
#include "platform/physics/Collider.h"

namespace glowwood {

void Clue::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag == clue) CompletionSteps::Show(text);
}

void Clue::OnTriggerLeave(Collider& other) {
    if (other.gameObject().tag == clue) CompletionSteps::Hide(text);
}

}  // namespace glowwood
