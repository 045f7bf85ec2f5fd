// The end of the game as the shipped scenes play it: the last boss's page
// leads home, the fifth pet waits on the way, and once it is owned the last
// boss's page is passed by for the way home.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/progress/EndAndNextScene.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneLibrary.h"
#include "support/ShippedGame.h"

namespace glowwood {
namespace {

TEST(ShippedFlow, TheLastPageLeadsHomeWhereTheFifthPetWaits) {
    ShippedGame g;
    ASSERT_TRUE(g.Load("Chapter3Page4"));
    EXPECT_EQ(g.world().FindById("skin5"), nullptr);  // not in chapter 3 any more
    ASSERT_TRUE(g.Load("Chapter5Page2"));
    g.test().Frame(2);
    EXPECT_EQ(g.world().SceneName(), "Chapter5Page2");
    g.world().FindById("complete")->SetActive(true);
    g.test().Frame();
    g.Click("complete/Next");
    g.test().Seconds(2.6f);
    ASSERT_EQ(g.world().SceneName(), "Chapter5PageEnd");
    GameObject* pet = g.world().FindById("skin5");
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(pet->activeInHierarchy());
}

TEST(ShippedFlow, OnceTheFifthPetIsOwnedTheLastBossIsPassedBy) {
    for (const char* friends5 : {"", "true"}) {
        SCOPED_TRACE(friends5);
        ShippedGame g;
        g.store().SetString("friends5", friends5);
        // Replaced before its first frame or not, the load worked.
        EXPECT_TRUE(g.world().LoadSceneNow("Chapter5Page2"));
        g.test().Frame(2);
        EXPECT_EQ(g.world().SceneName(),
                  std::string(friends5) == "true" ? "Chapter5PageEnd" : "Chapter5Page2");
    }
}

// The ending's fade starts the animation whose last event loads the credits:
// the credits are read ahead as it starts, and built when it ends.
TEST(ShippedFlow, TheEndingsFadeReadsTheCreditsAhead) {
    ShippedGame g;
    ASSERT_TRUE(g.Load("Chapter5PageEnd"));
    std::vector<std::string> heard;
    g.test().library()->SetReadAheadHook(
        [&](const std::vector<std::string>& s) { heard.insert(heard.end(), s.begin(), s.end()); });
    GameObject* end = g.world().FindIncludingInactive("Ending");
    ASSERT_NE(end, nullptr);
    end->SetActive(true);  // as reaching the end of the page does
    g.test().Frame(2);
    auto* relay = end->GetComponent<EndAndNextScene>();
    ASSERT_NE(relay, nullptr);
    relay->Fade();
    g.test().Seconds(3.5f);
    EXPECT_EQ(g.world().SceneName(), "Credits");
    EXPECT_FALSE(g.test().library()->ReadingAhead());
    // The credits' own strings went to the sound reader.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ExitGame"), 1);
}

}  // namespace
}  // namespace glowwood
