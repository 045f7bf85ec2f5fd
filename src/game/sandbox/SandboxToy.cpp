/*
 * Carries out the toy's two operations; each counts its call before checking its target, so the
 * counters advance even with no lamp or box set.
 */
#include "game/sandbox/SandboxToy.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {

void SandboxToy::Blink() {
    ++blinks;
    if (!lamp) return;
    // Two warm tones, one per blink.
    lamp->glowColor = blinks % 2 ? Color{1, 0.75f, 0.3f, 0.55f} : Color{1, 0.95f, 0.5f, 0.4f};
}

void SandboxToy::DropBox() {
    ++drops;
    if (!box) return;
    box->transform().SetPosition(dropFrom);
    // Clears the motion left from the last fall, so the box drops from rest.
    if (RigidBody* body = box->GetComponent<RigidBody>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

}  // namespace glowwood
