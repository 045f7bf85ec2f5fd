#pragma once
#include <string>
#include <vector>

#include "game/level/OneStartPerInstant.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The great tree at a page's end. It lights up (trigger "light") when it
// finds the stored "treelight" message (left by a portal of this or an
// earlier scene, or an earlier run) and consumes it. Once a portal of this
// scene has been used it hides the play screens on every frame and starts
// one more wait of `waitTime` seconds, after which the page is recorded and
// the completion screen shown.
class Tree : public Behaviour {
public:
    std::vector<Ref<GameObject>> allCanvas;
    Ref<GameObject> complate;
    std::string chapter;
    std::string page;
    float waitTime = 0;
    Ref<Animator> anim;  // its own, found on start

    static void Describe(Schema<Tree>& s) {
        s.field("allCanvas", &Tree::allCanvas)
            .field("complate", &Tree::complate)
            .field("chapter", &Tree::chapter)
            .field("page", &Tree::page)
            .field("waitTime", &Tree::waitTime);
    }

    void OnStart() override;
    void OnFrame() override;

private:
    Sequence EndChapter1();

    OneStartPerInstant starts_;
};

}  // namespace glowwood
