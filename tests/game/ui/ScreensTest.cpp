#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Spider.h"
#include "game/progress/PageDoneMark.h"
#include "game/ui/BossHealthBar.h"
#include "game/ui/TutorialPushZone.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UISystem.h"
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

class Counter : public Behaviour {
public:
    int calls = 0;
    void Hit() { ++calls; }
    static void Describe(Schema<Counter>& s) { s.op("Hit", &Counter::Hit); }
};

TEST(TutorialPushZone, TheBoxEndsThePushLessonOnceAndNothingElseDoes) {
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

    zone.OnTriggerEnter(playerBody);
    EXPECT_EQ(counter.calls, 0);
    zone.OnTriggerEnter(boxBody);
    EXPECT_EQ(counter.calls, 1);
    zone.OnTriggerEnter(boxBody);  // pushed out and back in: the lesson is over already
    EXPECT_EQ(counter.calls, 1);
}

// The main menu's pets as shipped: a locked pet's card is covered by its lock,
// so neither a finger nor the keyboard's focus reaches its Use; unlocked, it is
// there like the first pet's.
TEST(PetsMenu, ALockedPetsUseCanBeNeitherTouchedNorFocused) {
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked);
        TestWorld w;
        w.UseAssets(GLOWWOOD_ASSET_DIR);
        if (unlocked) w.store().SetString("friends2", "true");
        Input::SetScreenSize({2340, 1080});
        ASSERT_TRUE(w.world().LoadSceneNow("MainMenu"));
        w.Frame(2);
        w.world().FindById("pets/Menu")->SetActive(true);
        w.Frame(2);
        UISystem& ui = w.world().System<UISystem>();
        std::vector<std::string> focusable;
        for (UIButton* b : ui.Focusable()) focusable.push_back(b->gameObject().id);
        std::vector<std::string> want = {"pets/Choose0", "pets/Close"};
        if (unlocked) want.insert(want.begin() + 1, "pets/Choose2");
        EXPECT_EQ(focusable, want);
        RectTransform* use = w.world().FindById("pets/Choose3")->GetComponent<RectTransform>();
        glm::vec2 lo, hi;
        use->ScreenRect(lo, hi);
        const GameObject* touched = ui.HitTest((lo + hi) * 0.5f);
        ASSERT_NE(touched, nullptr);
        EXPECT_EQ(touched->id, "pets/Lock3");
        // Opaque and over the whole card: nothing of the pet shows through.
        GameObject* lock = w.world().FindById("pets/Lock3");
        EXPECT_EQ(lock->GetComponent<Image>()->color.a, 1.0f);
        glm::vec2 llo, lhi, clo, chi;
        lock->GetComponent<RectTransform>()->ScreenRect(llo, lhi);
        w.world().FindById("pets/Pet3")->GetComponent<RectTransform>()->ScreenRect(clo, chi);
        EXPECT_EQ(llo, clo);
        EXPECT_EQ(lhi, chi);
    }
}

// Each boss page as shipped: the bar at the top shows the share of the health
// the boss had when first seen, and goes when the health does or the boss
// leaves the screen.
TEST(BossHealthBar, FollowsTheHealthOfEachBossOnItsPage) {
    struct Case {
        const char* scene;
        const char* fight;  // what its fight starts with, or null
        int* (*health)();
        GameObject* (*body)();
    };
    const Case cases[] = {{"Chapter2Page5", "spiderMusic", [] { return &Spider::Instance->health; },
                           [] { return &Spider::Instance->gameObject(); }},
                          {"Chapter4Page3", nullptr, [] { return &Butterfly::Instance->health; },
                           [] { return &Butterfly::Instance->gameObject(); }},
                          {"Chapter5Page2", nullptr, [] { return &LastBoz::Instance->health; },
                           [] { return &LastBoz::Instance->gameObject(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TestWorld w;
        w.UseAssets(GLOWWOOD_ASSET_DIR);
        ASSERT_TRUE(w.world().LoadSceneNow(c.scene));
        w.Frame(3);
        GameObject* bar = w.world().FindById("bossbar/Bar");
        GameObject* fillObject = w.world().FindById("bossbar/Fill");
        ASSERT_TRUE(bar && fillObject);
        RectTransform* fill = fillObject->GetComponent<RectTransform>();
        int& health = *c.health();
        const int full = health;
        ASSERT_GT(full, 0);
        // Time stands still, so the boss stays where it is put: in the camera's view.
        Time::scale = 0;
        auto inView = [&] {
            const glm::vec3 at = Camera::main()->transform().position();
            c.body()->transform().SetPosition({at.x, at.y, 0});
        };
        if (c.fight) {
            inView();
            w.Frame();
            EXPECT_FALSE(bar->activeSelf()) << "before its fight";
            w.world().FindById(c.fight)->SetActive(true);
        }
        struct Step {
            int health;
            bool shown;
            int shareOf;  // the fill's share is this over the full health
        };
        for (const Step& s : {Step{full, true, full}, Step{full / 4, true, full / 4},
                              Step{full / 2, true, full / 2}, Step{1, true, 1}}) {
            health = s.health;
            inView();
            w.Frame();
            EXPECT_EQ(bar->activeSelf(), s.shown) << s.health;
            EXPECT_NEAR(fill->anchorMax.x, static_cast<float>(s.shareOf) / full, 1e-5f) << s.health;
            EXPECT_EQ(fill->anchorMin.x, 0.0f);
        }
        // Off the screen the bar goes, whatever the health.
        const glm::vec3 at = Camera::main()->transform().position();
        c.body()->transform().SetPosition({at.x + 60, at.y, 0});
        w.Frame();
        EXPECT_FALSE(bar->activeSelf());
        // And with the last of the health (a boss that dies then is gone).
        inView();
        w.Frame();
        EXPECT_TRUE(bar->activeSelf());
        health = 0;
        w.Frame();
        EXPECT_FALSE(bar->activeSelf());
        EXPECT_EQ(fill->anchorMax.x, 0.0f);
        Time::scale = 1;
    }
}

}  // namespace
}  // namespace glowwood
