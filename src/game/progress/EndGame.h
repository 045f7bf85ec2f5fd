#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The end trigger of the last page: the character that walks in is frozen,
// the credits and the ending music come on and the controls go away.
class EndGame : public Behaviour {
public:
    std::vector<Ref<GameObject>> controllers;
    Ref<GameObject> credits;
    Ref<GameObject> BGM;

    static void Describe(Schema<EndGame>& s) {
        s.field("controllers", &EndGame::controllers)
            .field("credits", &EndGame::credits)
            .field("BGM", &EndGame::BGM);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
