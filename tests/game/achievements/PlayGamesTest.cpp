/*
 * Checks how PlayGames signs in to the games service and reports achievements. A recording client
 * takes the service's place and counts the calls, while PlayGames keeps its platform and its
 * Instance in statics that outlast a scene. The fixture clears the platform and swaps the client
 * around each test, and Scene() and EndScene() imitate pages that come and go within one process.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "game/achievements/GPGSIds.h"
#include "game/achievements/PlayGames.h"
#include "platform/services/GamesService.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class PlayGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayGames::platform.reset();  // a fresh process
        // Shared with the service, so the test can change the sign-in result and read the counters
        // while PlayGames uses the same client.
        client = std::make_shared<RecordingGamesClient>();
        GamesService::SetClient(client);
    }
    void TearDown() override {
        PlayGames::platform.reset();
        GamesService::SetClient(nullptr);
    }
    // Runs one frame so that the component has started, and so has asked for its sign-in, before
    // the test looks at it. Set signInResult before calling this.
    PlayGames& Scene() {
        auto& pg = w.Add<PlayGames>(w.Object("playGames"));
        w.Frame();
        return pg;
    }
    // The object goes away in this frame, so the reference passed in must not be used afterwards.
    void EndScene(PlayGames& pg) {
        w.world().Destroy(pg.gameObject());
        w.Frame();
    }

    TestWorld w;
    std::shared_ptr<RecordingGamesClient> client;
};

TEST_F(PlayGamesTest, ASecondOneInTheSceneRemovesItself) {
    GameObject& a = w.Object("first");
    GameObject& b = w.Object("second");
    auto& first = w.Add<PlayGames>(a);
    w.Add<PlayGames>(b);
    // These turn false once their object is gone, which a plain reference could not show.
    Ref<GameObject> firstObject(&a), secondObject(&b);  // a destroyed object is freed
    w.Frame(2);
    EXPECT_EQ(PlayGames::Instance.get(), &first);
    EXPECT_TRUE(firstObject);
    EXPECT_FALSE(secondObject);
    // The second one must remove itself before it asks for a sign-in of its own.
    EXPECT_EQ(client->authenticateCalls, 1);
}

TEST_F(PlayGamesTest, ConfiguredOncePerProcessButSignInAskedAtEveryStart) {
    PlayGames& one = Scene();
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_EQ(client->activateCalls, 1);
    EXPECT_TRUE(client->debugLog);
    EXPECT_EQ(client->authenticateCalls, 1);
    EXPECT_TRUE(w.Logged("Logged in successfully"));
    EndScene(one);

    PlayGames& two = Scene();  // the next scene that holds one
    EXPECT_EQ(PlayGames::Instance.get(), &two);
    // The platform made by the first scene is still there, so the setup counts stay at 1 while the
    // sign-in count goes on to 2.
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_EQ(client->activateCalls, 1);
    EXPECT_EQ(client->authenticateCalls, 2);
}

TEST_F(PlayGamesTest, SignedOutSendsNothingAndSignedInReportsEveryCall) {
    client->signInResult = false;
    PlayGames& pg = Scene();
    EXPECT_TRUE(w.Logged("Login Failed"));
    pg.UnlockAchievementSkilled();
    pg.ShowAchievements();
    EXPECT_TRUE(client->reports.empty());
    EXPECT_EQ(client->showCalls, 0);
    EXPECT_EQ(client->authenticateCalls, 1);  // showing does not sign in
    EndScene(pg);

    // Nothing earned while signed out is reported later.
    client->signInResult = true;
    PlayGames& again = Scene();
    EXPECT_TRUE(client->reports.empty());
    using Op = void (PlayGames::*)();
    // Pairs each method with the identifier it must send, so a swapped pair shows up as a wrong
    // id.
    const std::pair<Op, std::string_view> ops[] = {
        {&PlayGames::UnlockAchievementNovice, GPGSIds::achievement_novice},
        {&PlayGames::UnlockAchievementSkilled, GPGSIds::achievement_skilled},
        {&PlayGames::UnlockAchievementSeasoned, GPGSIds::achievement_seasoned},
        {&PlayGames::UnlockAchievementProficient, GPGSIds::achievement_proficient},
        {&PlayGames::UnlockAchievementExpert, GPGSIds::achievement_expert},
    };
    for (auto [op, id] : ops) {
        client->reports.clear();
        (again.*op)();
        (again.*op)();  // the game keeps no record: twice reports twice
        ASSERT_EQ(client->reports.size(), 2u) << id;
        for (auto& r : client->reports) {
            EXPECT_EQ(r.id, id);
            EXPECT_EQ(r.percent, 100.0);
        }
    }
    again.ShowAchievements();
    EXPECT_EQ(client->showCalls, 1);

    // Signs out at the client while the scene stays alive: the state has to be read at each call,
    // not remembered from the start.
    client->SignOut();
    client->reports.clear();
    again.UnlockAchievementExpert();
    EXPECT_TRUE(client->reports.empty());
}

TEST_F(PlayGamesTest, TheFiveIdentifiersAreDistinctEighteenCharacterWords) {
    std::set<std::string_view> ids;
    for (const auto& a : GPGSIds::kAll) {
        EXPECT_EQ(a.id.size(), 18u) << a.title;
        // isalnum is undefined for negative values, which a plain char can hold, so the cast is
        // needed.
        for (char c : a.id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << a.id;
        ids.insert(a.id);
    }
    // The set drops duplicates, so a size of 5 proves that no two achievements share an
    // identifier.
    EXPECT_EQ(ids.size(), 5u);
}

}  // namespace
}  // namespace glowwood
