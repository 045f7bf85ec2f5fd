#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Opens the last boss's encounter. From the zone's start the character's
// on-screen controls and the alert sign are hidden and `pertanda` is false,
// whatever an earlier scene left in it. When the character walks in: the
// "hentakan" sound; the sign from 1 s to 4 s; at 4 s the controls come back
// and `pertanda` goes up (the last boss may begin); at 4.1 s the zone
// removes itself, ending whatever of its waits is still running. Every entry
// before then starts its own set of waits.
class PemicuTandaSeru : public Behaviour {
public:
    std::vector<Ref<GameObject>> playerControllers;
    Ref<GameObject> tandaSeru;
    static inline bool pertanda = false;

    static void Describe(Schema<PemicuTandaSeru>& s) {
        s.field("playerControllers", &PemicuTandaSeru::playerControllers)
            .field("tandaSeru", &PemicuTandaSeru::tandaSeru);
    }

    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Sequence DelayControllers();
    Sequence DelayTandaSeru();
    Sequence DelayBoz();
    Sequence Destroyer();
};

}  // namespace glowwood
