// A replay in parts: each part after the first feeds the frames from the load
// of its scene on, with the random generator seeded as a run that starts in
// that scene is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/input/Replay.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// Writes down, per scene, the first random number its creation draws and the
// frames (counted in its scene) on which the key E went down; a press of N
// loads the next scene.
struct Probe : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string next;
    int frame = 0;
    void OnCreate() override {
        log->push_back(world().SceneName() + " draws " + std::to_string(Random::Range(0, 1000000)));
    }
    void OnFrame() override {
        if (Input::GetKeyDown("E"))
            log->push_back(world().SceneName() + " E at " + std::to_string(frame));
        if (Input::GetKeyDown("N") && !next.empty()) world().LoadScene(next);
        ++frame;
    }
};

TEST(ReplaySections, EachPartCountsFromItsSceneAndSeedsItsRandom) {
    TestWorld w;
    CodeScenes scenes;
    std::vector<std::string> log;
    for (auto [scene, next] : {std::pair{"One", "Two"}, {"Two", "One"}})
        scenes.builders[scene] = [&log, next = std::string(next)](World& world) {
            Probe& p = world.CreateObject("probe").AddComponent<Probe>();
            p.log = &log;
            p.next = next;
        };
    w.world().SetSceneSource(&scenes);
    Replay r;
    std::string err;
    ASSERT_TRUE(
        Replay::Parse("glowwood-replay 1\nscene One\nframes 80\n"
                      "3 press E\n4 release E\n"
                      "10 press N\n11 release N\n"  // past the load: dropped
                      "12 press E\n"                // never reached: the next part has begun
                      "loaded Two seed 7\n"
                      "0 press E\n1 release E\n5 press N\n6 release N\n"
                      "loaded One\n"
                      "2 press E\n",
                      "r.replay", r, &err))
        << err;
    Random::Seed(1);
    ASSERT_TRUE(w.world().LoadSceneNow("One"));
    EXPECT_EQ(HeadlessRunner(w.world()).Run(r.frames, &r), 80);
    Random::Seed(7);
    const int drawnAt7 = Random::Range(0, 1000000);
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "One E at 3");
    EXPECT_EQ(log[2], "Two draws " + std::to_string(drawnAt7));
    EXPECT_EQ(log[3], "Two E at 0");
    EXPECT_EQ(log[5], "One E at 2");  // no seed: the generator goes on
    EXPECT_NE(log[4], log[0]);
}

}  // namespace
}  // namespace glowwood
