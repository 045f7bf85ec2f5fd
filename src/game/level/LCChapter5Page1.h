#pragma once
#include <string>

#include "game/level/CompletionSteps.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// An end area: the character walking into its trigger area ends the page at
// once, and again on every later entry.
class LCChapter5Page1 : public Behaviour {
public:
    std::string chapter;
    std::string page;
    Ref<GameObject> canvasController;
    Ref<GameObject> canvasComplete;
    Ref<GameObject> canvasHealthAndPause;
    Ref<GameObject> canvasSwap;

    static void Describe(Schema<LCChapter5Page1>& s) {
        s.field("chapter", &LCChapter5Page1::chapter).field("page", &LCChapter5Page1::page);
        CompletionSteps::DescribeCanvases(s);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace glowwood
