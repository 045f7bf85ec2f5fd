/*
 * Checks two small behaviours that react to the state of the game. The first shows a mark on a
 * tile while the store holds "true" under the key made from its chapter and page, looking again as
 * frames run. The second calls its bound operations when a box enters its trigger; a counting
 * behaviour stands at the other end of the binding to tell how often.
 */
#include <gtest/gtest.h>

#include "game/progress/PageDoneMark.h"
#include "game/ui/TutorialPushZone.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

TEST(PageDoneMark, TheTickShowsWhileThePageIsComplete) {
    TestWorld w;
    GameObject& tile = w.Object("tile");
    PageDoneMark& m = w.Add<PageDoneMark>(tile);
    m.chapter = "2";
    m.page = "3";
    m.mark = Ref<GameObject>(w.Object("tick", &tile));
    struct Step {
        const char* value;
        bool shown;
    };
    // The values go back and forth on one tile, so the mark has to hide again as well as appear.
    // "TRUE" does not count, as the match is case-sensitive.
    for (const Step& s : {Step{"", false}, Step{"true", true}, Step{"false", false},
                          Step{"TRUE", false}, Step{"true", true}}) {
        w.store().SetString("chapter2page3", s.value);
        w.Frame();
        EXPECT_EQ(m.mark->activeSelf(), s.shown) << s.value;
    }
    // Another page's key is not this tile's.
    w.store().SetString("chapter2page3", "");
    w.store().SetString("chapter2page2", "true");
    w.Frame();
    EXPECT_FALSE(m.mark->activeSelf());
}

// The receiving end of the zone's binding; Describe makes Hit reachable by name.
class Counter : public Behaviour {
public:
    int calls = 0;
    void Hit() { ++calls; }
    static void Describe(Schema<Counter>& s) { s.op("Hit", &Counter::Hit); }
};

TEST(TutorialPushZone, TheBoxEndsThePushLessonOnceAndNothingElseDoes) {
    // The registry is global and outlives the test, so the flag keeps a repeated run in the same
    // process from adding the type twice.
    static bool registered = false;
    if (!registered) Registry::Global().add<Counter>("TestCounter");
    registered = true;
    TestWorld w;
    Counter& counter = w.Add<Counter>(w.Object("counter"));
    TutorialPushZone& zone = w.Add<TutorialPushZone>(w.Object("zone"));
    zone.onPushed.push_back(
        OpBinding{Ref<GameObject>(&counter.gameObject()), "TestCounter", "Hit", {}});
    GameObject& player = w.Object("player");
    player.tag = "Player";
    GameObject& box = w.Object("box");
    box.tag = "Box";
    BoxCollider& playerBody = player.AddComponent<BoxCollider>();
    BoxCollider& boxBody = box.AddComponent<BoxCollider>();
    w.Frame();

    // The trigger is called by hand, without moving bodies. The player goes first, to show that
    // its entry neither counts nor uses up the one call.
    zone.OnTriggerEnter(playerBody);
    EXPECT_EQ(counter.calls, 0);
    zone.OnTriggerEnter(boxBody);
    EXPECT_EQ(counter.calls, 1);
    zone.OnTriggerEnter(boxBody);  // pushed out and back in: the lesson is over already
    EXPECT_EQ(counter.calls, 1);
}

}  // namespace
}  // namespace glowwood
