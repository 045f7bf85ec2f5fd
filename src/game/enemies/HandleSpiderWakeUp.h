#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The spider's wake-up zone. Each time the character walks in, the level
// music fades at once, the spider gets "wakeup" two seconds later and the
// boss music object is switched on after four. Nothing latches it: walking
// in again does all three again.
class HandleSpiderWakeUp : public Behaviour {
public:
    Ref<GameObject> bossMusic;

    static void Describe(Schema<HandleSpiderWakeUp>& s) {
        s.field("bossMusic", &HandleSpiderWakeUp::bossMusic);
    }

    void OnTriggerEnter(Collider& other) override;

private:
    Sequence WakeUp();
    Sequence BGMBoss();
};

}  // namespace glowwood
