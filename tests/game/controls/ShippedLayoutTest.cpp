// The control-layout editor as the shipped scenes hold it: opened from the
// main menu's settings or from a page's pause panel, with the sword and swap
// buttons among the ones that can be moved once they are owned.
#include <gtest/gtest.h>

#include "game/controls/HandleCostumize.h"
#include "game/progress/Keys.h"
#include "support/ShippedGame.h"

namespace glowwood {
namespace {

class ShippedLayout : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280, 720});
        g.store().SetString(keys::kSword, "true");
        g.store().SetString(keys::kSwap, "true");
    }
    GameObject& Find(const char* id) {
        GameObject* o = g.world().FindById(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    glm::vec2 Local(const char* id) { return glm::vec2(Find(id).transform().localPosition()); }
    // Canvas units (from the centre of a 1920 x 1080 canvas) to screen pixels.
    static glm::vec2 Px(glm::vec2 canvas) { return canvas / 1.5f + glm::vec2(640, 360); }
    void Drag(glm::vec2 from, glm::vec2 to) {
        g.test().Send(InputEvent::Down(0, Px(from)));
        g.test().Send(InputEvent::Move(0, Px((from + to) * 0.5f)));
        g.test().Frame();
        g.test().Send(InputEvent::Move(0, Px(to)));
        g.test().Frame();
        g.test().Send(InputEvent::Up(0, Px(to)));
        g.test().Frame();
    }

    ShippedGame g;
};

TEST_F(ShippedLayout, SwordAndSwapMovedInTheMenuStandThereOnEveryPage) {
    ASSERT_TRUE(g.Load("MainMenu"));
    g.test().Frame(2);
    EXPECT_FALSE(Find("editor/AttackCopy").activeSelf());
    g.Click("settings/Open");
    g.test().Frame();
    g.Click("layout");
    g.test().Frame();
    ASSERT_TRUE(HandleCostumize::costum);
    ASSERT_TRUE(Find("editor/AttackCopy").activeInHierarchy());
    ASSERT_TRUE(Find("editor/SwapCopy").activeInHierarchy());
    const glm::vec2 sword{-120, -60}, swap{240, 180};
    Drag(Local("editor/AttackCopy"), sword);
    Drag(Local("editor/SwapCopy"), swap);
    EXPECT_NEAR(g.store().GetFloat(keys::kAttackX), sword.x, 0.01);
    EXPECT_NEAR(g.store().GetFloat(keys::kAttackY), sword.y, 0.01);
    EXPECT_NEAR(g.store().GetFloat(keys::kSwapX), swap.x, 0.01);
    EXPECT_NEAR(g.store().GetFloat(keys::kSwapY), swap.y, 0.01);
    g.Click("editor/Done");
    g.test().Frame();
    EXPECT_FALSE(Find("editor/AttackCopy").activeSelf());

    for (const char* page : {"Chapter2Page0", "Chapter4Page3", "Chapter5Page2"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(g.Load(page));
        g.test().Frame(2);
        EXPECT_TRUE(Find("controls/Attack").activeSelf());
        EXPECT_TRUE(Find("swapbutton").activeSelf());
        EXPECT_NEAR(Local("controls/Attack").x, sword.x, 0.01);
        EXPECT_NEAR(Local("controls/Attack").y, sword.y, 0.01);
        EXPECT_NEAR(Local("swapbutton").x, swap.x, 0.01);
        EXPECT_NEAR(Local("swapbutton").y, swap.y, 0.01);
    }
}

// On a page the pause panel's Controls button opens the editor over the
// paused page, with the owned buttons' copies; Done brings the panel back.
TEST_F(ShippedLayout, APageOpensTheEditorFromItsPausePanel) {
    ASSERT_TRUE(g.Load("Chapter3Page1"));
    g.test().Frame(2);
    g.Click("pause/PauseButton");
    g.test().Frame();
    ASSERT_TRUE(Find("pause/Panel").activeSelf());
    g.Click("layout");
    g.test().Frame();
    EXPECT_TRUE(HandleCostumize::costum);
    EXPECT_FALSE(Find("pause/Resume").activeSelf());
    EXPECT_FALSE(Find("layout").activeSelf());
    EXPECT_TRUE(Find("editor/AttackCopy").activeInHierarchy());
    EXPECT_TRUE(Find("editor/SwapCopy").activeInHierarchy());
    const glm::vec2 jump{300, -100};
    Drag(Local("editor/JumpCopy"), jump);
    EXPECT_NEAR(Local("controls/Jump").x, jump.x, 0.01);
    EXPECT_NEAR(g.store().GetFloat(keys::kJumpY), jump.y, 0.01);
    g.Click("editor/Done");
    g.test().Frame();
    EXPECT_FALSE(HandleCostumize::costum);
    EXPECT_TRUE(Find("pause/Resume").activeSelf());
    EXPECT_TRUE(Find("layout").activeSelf());
    EXPECT_FALSE(Find("editor/AttackCopy").activeSelf());
}

}  // namespace
}  // namespace glowwood
