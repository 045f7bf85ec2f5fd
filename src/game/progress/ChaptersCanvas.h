#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The chapter pager of the selection screen: the arrows step between
// chapters 1 and 5 and its animator (integer "chapter") shows that chapter's
// page. The chapter shown starts at 1 every time the screen loads.
class ChaptersCanvas : public Behaviour {
public:
    static constexpr int kFirstChapter = 1;
    static constexpr int kLastChapter = 5;

    Ref<GameObject> right;
    Ref<GameObject> left;
    Ref<Animator> anim;
    int chapter = kFirstChapter;

    static void Describe(Schema<ChaptersCanvas>& s) {
        s.field("right", &ChaptersCanvas::right)
            .field("left", &ChaptersCanvas::left)
            .op("Right", &ChaptersCanvas::Right)
            .op("Left", &ChaptersCanvas::Left);
    }

    void OnStart() override;
    void OnFrame() override;

    void Right();
    void Left();

private:
    void Show();
};

}  // namespace glowwood
