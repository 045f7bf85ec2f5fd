// The end of the game as the shipped scenes play it: the last boss's page
// leads home, the fifth pet waits on the way, and once it is owned the last
// boss's page is passed by for the way home.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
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
        // Replaced before its first frame: the load reports that it did not stay.
        EXPECT_EQ(g.world().LoadSceneNow("Chapter5Page2"), std::string(friends5) != "true");
        g.test().Frame(2);
        EXPECT_EQ(g.world().SceneName(),
                  std::string(friends5) == "true" ? "Chapter5PageEnd" : "Chapter5Page2");
    }
}

}  // namespace
}  // namespace glowwood
