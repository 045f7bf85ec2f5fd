#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

class Collider;

// The tutorial's push lesson: a trigger area a little way past the box.
// The first time a collider tagged `tag` (the box) enters it, its calls run
// once (the lesson's end: TutorialSigns.PushPressed and the firefly's pages).
class TutorialPushZone : public Behaviour {
public:
    std::string tag = "Box";
    std::vector<OpBinding> onPushed;
    bool pushed = false;

    static void Describe(Schema<TutorialPushZone>& s) {
        s.field("tag", &TutorialPushZone::tag).field("onPushed", &TutorialPushZone::onPushed);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
