#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Shows a hint while an object tagged `clue` is in its trigger area.
class Clue : public Behaviour {
public:
    std::string clue;  // the tag that shows the hint
    Ref<GameObject> text;

    static void Describe(Schema<Clue>& s) {
        s.field("clue", &Clue::clue).field("text", &Clue::text);
    }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace glowwood
