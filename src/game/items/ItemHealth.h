#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A heart that refills at once: walking into it plays "respawn", adds 5 to
// the character's health (the hearts cap it on their next frame) and removes
// the item.
class ItemHealth : public Behaviour {
public:
    static constexpr int kRefill = 5;

    static void Describe(Schema<ItemHealth>&) {}

    void OnTriggerEnter(Collider& other) override;

private:
    // The item is gone at the end of the frame; a second collider of the
    // character entering before then takes nothing more.
    bool taken_ = false;
};

}  // namespace glowwood
