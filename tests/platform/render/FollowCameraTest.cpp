#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// Says each frame what the game would: whether the followed body stands on
// ground, is in the air, or says nothing; and whether the view must hold.
class Hints : public Behaviour {
public:
    enum Mode { Silent, Grounded, Airborne };
    Mode mode = Grounded;
    bool hold = false;
    glm::vec2 finger{640, 360};
    FollowCamera* cam = nullptr;
    void OnFrame() override {
        if (mode != Silent) cam->SetTargetGrounded(mode == Grounded);
        if (hold) cam->Hold(finger);
    }
};

// The page's rig: the FollowCamera with its camera (size 5) as a child, a
// target standing at the origin, a 1280x720 screen (half a view: 8.89 x 5).
class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        Input::SetScreenSize({1280, 720});
        rig.transform().SetPosition({0, 0, 0});
        lens.transform().SetLocalPosition({0, 0, -10});
        lens.AddComponent<Camera>().size = 5;
        cam.target = Ref<GameObject>(&hero);
        hints.cam = &cam;
        w.Frame();  // snapped on its first frame
    }
    ~FollowCameraTest() override { Input::SetScreenSize({1280, 720}); }

    void Place(glm::vec2 at) { hero.transform().SetPosition({at, 0}); }
    // The hero runs at `speed` units a second for `frames` frames.
    void Run(float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            glm::vec3 p = hero.transform().position();
            Place({p.x + speed * TestWorld::kFrame, p.y});
            w.Frame();
        }
    }
    glm::vec3 At() const { return rig.transform().position(); }

    TestWorld w;
    GameObject& rig = w.Object("rig");
    GameObject& lens = w.Object("camera", &rig);
    GameObject& hero = w.Object("hero");
    FollowCamera& cam = rig.AddComponent<FollowCamera>();
    Hints& hints = hero.AddComponent<Hints>();
};

// The character's own jump: 8.5 units a second up, gravity scale 2 while it
// rises and 1.25 while it falls (1.84 units high, about 0.9 s in the air).
TEST_F(FollowCameraTest, AJumpOnFlatGroundMovesTheGroundLineNotAtAll) {
    w.Seconds(2);
    const float before = At().y;
    EXPECT_FLOAT_EQ(before, 1.0f);  // the offset: the character below the centre
    hints.mode = Hints::Airborne;
    float y = 0, vy = 8.5f, top = 0;
    for (int frame = 0; frame < 120 && !(y <= 0 && vy < 0); ++frame) {
        vy -= 9.81f * (vy > 0 ? 2.0f : 1.25f) * TestWorld::kFrame;
        y += vy * TestWorld::kFrame;
        top = std::fmax(top, y);
        Place({0, std::fmax(y, 0.0f)});
        w.Frame();
        ASSERT_EQ(At().y, before) << "frame " << frame << ", the hero at " << y;
    }
    EXPECT_GT(top, 1.75f);
    hints.mode = Hints::Grounded;
    w.Frame(30);
    EXPECT_EQ(At().y, before);
}

struct HeightCase {
    const char* name;
    Hints::Mode mode;
    float to;    // where the hero goes, straight up or down
    int frames;  // in so many frames, evenly
    float goal;  // the rig's goal height then
};

class FollowCameraHeights : public FollowCameraTest,
                            public ::testing::WithParamInterface<HeightCase> {};

TEST_P(FollowCameraHeights, MovesUpAndDownOnlyForNewHeightsFallsAndHighRises) {
    const HeightCase& c = GetParam();
    w.Seconds(1);
    hints.mode = c.mode;
    for (int i = 1; i <= c.frames; ++i) {
        Place({0, c.to * static_cast<float>(i) / static_cast<float>(c.frames)});
        w.Frame();
    }
    EXPECT_FLOAT_EQ(cam.Goal().y, c.goal);
}

INSTANTIATE_TEST_SUITE_P(Table, FollowCameraHeights,
                         ::testing::Values(
                             // Landed on a ledge 2 up: the view follows it (offset 1 above).
                             HeightCase{"LandsHigher", Hints::Grounded, 2, 10, 3},
                             HeightCase{"LandsLower", Hints::Grounded, -3, 10, -2},
                             // In the air within 3 above the ground it left: nothing moves.
                             HeightCase{"JumpsUp", Hints::Airborne, 2.9f, 30, 1},
                             // Above that (thrown up, carried): kept 3 below it.
                             HeightCase{"RisesHigh", Hints::Airborne, 5, 30, 5 - 3 + 1},
                             // Falling: followed once 1 below, and the view leads it down by up
                             // to 1.5 (at 6 units a second: 18 frames past the margin here).
                             HeightCase{"FallsAStep", Hints::Airborne, -0.9f, 30, 1},
                             HeightCase{"Falls", Hints::Airborne, -4, 24, -4 + 1 + 1 - 1.5f},
                             // A body that says nothing has a dead zone of 1 up and down.
                             HeightCase{"FliesInsideTheZone", Hints::Silent, 0.9f, 5, 1},
                             HeightCase{"FliesUp", Hints::Silent, 3, 10, 3 - 1 + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCameraTest, LooksAheadTheWayItRunsPastTheDeadZone) {
    hints.mode = Hints::Grounded;
    Run(4.1f, 180);  // the run speed, three seconds
    const float x = hero.transform().position().x;
    EXPECT_FLOAT_EQ(cam.Goal().x - x, 2.0f - 0.5f);  // look-ahead less the dead zone
    EXPECT_NEAR(At().x - x, 1.5f, 0.2f);             // smoothing lags a little
    // Small steps back inside the dead zone turn nothing.
    w.Seconds(1);
    const glm::vec3 still = At();
    Run(-4.1f, 10);
    Run(4.1f, 10);
    EXPECT_EQ(At(), still);
    // Running back turns the view round.
    Run(-4.1f, 180);
    EXPECT_FLOAT_EQ(cam.Goal().x - hero.transform().position().x, -1.5f);
}

struct ScreenCase {
    glm::vec2 screen;
    float halfWidth;  // 5 x the screen's width over its height
};

class FollowCameraPage : public FollowCameraTest,
                         public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FollowCameraPage, TheViewStaysInsideThePageOnEveryScreen) {
    const ScreenCase& c = GetParam();
    Input::SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(cam.ViewHalfSize().x, c.halfWidth);
    cam.pageMin = {-12, -4};
    cam.pageMax = {22, 11};
    struct Spot {
        glm::vec2 hero;
        glm::vec2 rig;
    };
    for (const Spot& s : {Spot{{-11.5f, 0}, {-12 + c.halfWidth, 1}},  // at the left wall
                          Spot{{21.5f, 0}, {22 - c.halfWidth, 1}},    // at the right one
                          Spot{{5, -3.5f}, {5 + 2, -4 + 5}},          // down at the floor
                          Spot{{5, 10.5f}, {5 + 2, 11 - 5}}}) {       // up at the top
        Place(s.hero);
        cam.Snap();
        EXPECT_NEAR(At().x, s.rig.x, 1e-5) << s.hero.x << ", " << s.hero.y;
        EXPECT_NEAR(At().y, s.rig.y, 1e-5) << s.hero.x << ", " << s.hero.y;
    }
    // A page narrower than the view is centred.
    cam.pageMin = {0, -4};
    cam.pageMax = {10, 11};
    cam.Snap();
    EXPECT_FLOAT_EQ(At().x, 5);
}

INSTANTIATE_TEST_SUITE_P(Table, FollowCameraPage,
                         ::testing::Values(ScreenCase{{1024, 768}, 5 * 1024 / 768.0f},
                                           ScreenCase{{1280, 720}, 5 * 1280 / 720.0f},
                                           ScreenCase{{2340, 1080}, 5 * 2340 / 1080.0f}));

TEST_F(FollowCameraTest, HoldsStillWhileAskedThenGlidesBack) {
    w.Seconds(1);
    hints.hold = true;
    const glm::vec3 still = At();
    Place({3, 2});
    for (glm::vec2 finger : {glm::vec2(130, 80), glm::vec2(1150, 640), glm::vec2(640, 360)}) {
        hints.finger = finger;  // anywhere inside the screen's outer tenth
        w.Frame(10);
        EXPECT_EQ(At(), still);
    }
    hints.hold = false;
    hints.mode = Hints::Silent;
    glm::vec3 last = At();
    for (int i = 0; i < 180; ++i) {
        w.Frame();
        EXPECT_LE(glm::length(At() - last), 18.0f / 60 + 1e-4f);  // a glide, not a cut
        last = At();
    }
    EXPECT_NEAR(At().x, cam.Goal().x, 0.05f);
    EXPECT_NEAR(At().y, cam.Goal().y, 0.05f);
}

TEST_F(FollowCameraTest, AHeldFingerAtTheEdgePansThatWayUpToThePagesEnd) {
    cam.pageMin = {-12, -4};
    cam.pageMax = {22, 11};
    cam.Snap();
    w.Frame();
    hints.hold = true;
    struct Edge {
        glm::vec2 finger;
        glm::vec2 way;
    };
    for (const Edge& e : {Edge{{1270, 360}, {1, 0}}, Edge{{5, 360}, {-1, 0}},
                          Edge{{640, 710}, {0, 1}}, Edge{{1275, 5}, {1, -1}}}) {
        hints.finger = e.finger;
        const glm::vec3 from = At();
        w.Frame(6);
        const glm::vec2 moved = glm::vec2(At() - from);
        EXPECT_NEAR(moved.x, e.way.x * 8 * 6 * TestWorld::kFrame, 1e-4) << e.finger.x;
        EXPECT_NEAR(moved.y, e.way.y * 8 * 6 * TestWorld::kFrame, 1e-4) << e.finger.y;
    }
    hints.finger = {1270, 360};
    w.Seconds(10);
    EXPECT_NEAR(At().x, 22 - cam.ViewHalfSize().x, 1e-4);  // no further than the wall
}

TEST_F(FollowCameraTest, ALookShowsAPointForAWhileThenComesBack) {
    GameObject& tree = w.Object("tree");
    tree.transform().SetPosition({-6, 4, 0});
    cam.pageMin = {-12, -4};
    cam.pageMax = {22, 11};
    hints.mode = Hints::Silent;
    w.Seconds(1);
    cam.LookAt(&tree, 3);
    w.Seconds(2.5f);
    EXPECT_TRUE(cam.Looking());
    // On the point, but no further left than the page's wall lets it.
    EXPECT_NEAR(At().x, -12 + cam.ViewHalfSize().x, 0.05f);
    EXPECT_NEAR(At().y, 4, 0.05f);
    Run(2, 20);  // the hero walks on meanwhile: the look holds
    EXPECT_NEAR(At().y, 4, 0.05f);
    EXPECT_EQ(cam.Target(), &hero);
    w.Seconds(3);
    EXPECT_FALSE(cam.Looking());
    EXPECT_NEAR(At().x, cam.Goal().x, 0.05f);
    EXPECT_NEAR(At().y, cam.Goal().y, 0.05f);
    EXPECT_NEAR(cam.Goal().y, 1, 1e-4);  // back on the hero, a unit above it
}

TEST_F(FollowCameraTest, ANewTargetIsReachedByAGlide) {
    GameObject& door = w.Object("door");
    door.transform().SetPosition({12, 3, 0});
    cam.SetTarget(&door);
    hints.mode = Hints::Silent;
    glm::vec3 last = At();
    int moving = 0;
    for (int i = 0; i < 180; ++i) {
        w.Frame();
        const float step = glm::length(At() - last);
        EXPECT_LE(step, 18.0f / 60 + 1e-4f);
        moving += step > 0;
        last = At();
    }
    EXPECT_GT(moving, 30);           // it took a while
    EXPECT_NEAR(At().x, 12, 0.05f);  // the point itself: no look-ahead for a new target
    EXPECT_NEAR(At().y, 4, 0.05f);
}

}  // namespace
}  // namespace glowwood
