// The five achievements as the shipped pages earn them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/enemies/Butterfly.h"
#include "game/enemies/LastBoz.h"
#include "game/enemies/Spider.h"
#include "support/ShippedGame.h"

namespace glowwood {
namespace {

// Each boss page holds the games service its boss reports through: the boss
// brought to 0 dies within a couple of frames and its achievement is reported.
TEST(ShippedAchievements, EachBossPageReportsItsBossAchievement) {
    struct Case {
        const char* scene;
        std::function<Behaviour*()> boss;
        std::function<void()> kill;
        const char* title;
    };
    const Case cases[] = {
        {"Chapter2Page5", [] { return Spider::Instance.get(); },
         [] { Spider::Instance->health = 0; }, "Skilled"},
        {"Chapter4Page3", [] { return Butterfly::Instance.get(); },
         [] { Butterfly::Instance->health = 0; }, "Proficient"},
        {"Chapter5Page2", [] { return LastBoz::Instance.get(); },
         [] { LastBoz::Instance->health = 0; }, "Expert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ShippedGame g;
        ASSERT_TRUE(g.Load(c.scene));
        g.test().Frame(3);
        ASSERT_NE(c.boss(), nullptr);
        EXPECT_TRUE(g.Reported().empty());
        c.kill();
        int frames = 0;
        while (!c.boss()->IsDestroyed() && frames < 10) {
            g.test().Frame();
            ++frames;
        }
        EXPECT_TRUE(c.boss()->IsDestroyed());
        EXPECT_EQ(g.Reported(), std::vector<std::string>{c.title});
        EXPECT_TRUE(g.test().Logged(std::string("Unlocked Achievement ") + c.title));
    }
}

// The pages that close chapters 1 and 3 unlock Novice and Seasoned from
// whichever button of their completion screen the player leaves it by; the
// other pages' completion screens unlock nothing.
TEST(ShippedAchievements, ChapterEndsUnlockNoviceAndSeasonedOnLeavingTheirCompletion) {
    struct Case {
        const char* scene;
        const char* button;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"Chapter1Page6", "complete/Next", {"Novice"}},
        {"Chapter1Page6", "restartDone", {"Novice"}},
        {"Chapter3Page4", "complete/Next", {"Seasoned"}},
        {"Chapter3Page4", "restartDone", {"Seasoned"}},
        {"Chapter1Page5", "complete/Next", {}},
        {"Chapter3Page3", "restartDone", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        ShippedGame g;
        ASSERT_TRUE(g.Load(c.scene));
        g.test().Frame(2);
        g.world().FindById("complete")->SetActive(true);
        g.test().Frame();
        g.Click(c.button);
        EXPECT_EQ(g.Reported(), c.reported);
    }
}

}  // namespace
}  // namespace glowwood
