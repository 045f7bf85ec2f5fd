#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A two-page explanation of an item: page 1 freezes the character, blanks
// the on-screen buttons (they stay where they are, fully transparent) and
// brings up the swap control; page 2 follows; the last button closes both.
// Nothing here gives the buttons their colour back.
class TutorialItem : public Behaviour {
public:
    Ref<GameObject> tutorial1;
    Ref<GameObject> tutorial2;
    std::vector<Ref<Image>> allbuttons;
    Ref<GameObject> handleSwapCanvas;

    static void Describe(Schema<TutorialItem>& s) {
        s.field("tutorial1", &TutorialItem::tutorial1)
            .field("tutorial2", &TutorialItem::tutorial2)
            .field("allbuttons", &TutorialItem::allbuttons)
            .field("handleSwapCanvas", &TutorialItem::handleSwapCanvas)
            .op("Tutorial1", &TutorialItem::Tutorial1)
            .op("Tutorial2", &TutorialItem::Tutorial2)
            .op("EndTutorial", &TutorialItem::EndTutorial);
    }

    void Tutorial1();
    void Tutorial2();
    void EndTutorial();
};

}  // namespace glowwood
