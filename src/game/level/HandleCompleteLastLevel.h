#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The firefly's interaction that ends a chapter's last page: the tree lights,
// the portal closes ("cut"), the play screens go, and five seconds later the
// completion screen shows, the "chapter3end" message is left for the next
// scene's DiactivateHealthAndLightOn and the page is recorded. Each press
// starts its own five seconds.
class HandleCompleteLastLevel : public Behaviour {
public:
    static constexpr float kCompleteDelay = 5;

    Ref<Animator> tree;
    Ref<Animator> portal;
    std::string chapter;
    std::string page;
    std::vector<Ref<GameObject>> allcanvas;
    Ref<GameObject> complete;

    static void Describe(Schema<HandleCompleteLastLevel>& s) {
        s.field("tree", &HandleCompleteLastLevel::tree)
            .field("portal", &HandleCompleteLastLevel::portal)
            .field("chapter", &HandleCompleteLastLevel::chapter)
            .field("page", &HandleCompleteLastLevel::page)
            .field("allcanvas", &HandleCompleteLastLevel::allcanvas)
            .field("complete", &HandleCompleteLastLevel::complete)
            .op("PressedButtonInteract", &HandleCompleteLastLevel::PressedButtonInteract);
    }

    void PressedButtonInteract();

private:
    Sequence CompleteLevel();
};

}  // namespace glowwood
