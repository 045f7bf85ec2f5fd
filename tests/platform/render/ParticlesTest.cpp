/*
 * Runs a particle emitter through simulated frames of 1/60 s and compares its particles with
 * positions, colours and counts worked out beforehand. Straight builds an emitter with the chance
 * taken out, and a test then sets the few fields it is about. The usual order is one Frame to
 * create and register the emitter, then Emit, then more frames before particles() is read. The
 * last test carries on through RenderSystem to finished pixels. Time::scale and the screen size
 * outlive a test's world, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/Sprite.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// An emitter that throws every particle the same way: straight along its
// angle, at one speed, for one lifetime, from its object's origin.
ParticleEmitter& Straight(TestWorld& w, glm::vec2 at, float speed, float life) {
    // Equal ends in the speed and lifetime ranges and a spread of zero leave nothing to chance, so
    // a test can compute the exact result. The returned emitter belongs to an object of `w`; use
    // it only while `w` lives.
    GameObject& o = w.Object("emitter");
    o.transform().SetPosition({at, 0});
    auto& e = o.AddComponent<ParticleEmitter>();
    e.angle = 0;
    e.spread = 0;
    e.speed = {speed, speed};
    e.lifetime = {life, life};
    e.scale = {1, 1};
    return e;
}

struct MotionCase {
    const char* name;
    glm::vec2 gravity;
    float drag;
    int frames;
    glm::vec2 expected;  // where the particle is after `frames` of 1/60 s
};

class ParticleMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(ParticleMotion, FollowsSpeedGravityAndDrag) {
    const MotionCase& c = GetParam();
    TestWorld w;
    // The particle starts at {1, 2} and moves along +x at 3 units a second. Its lifetime of 10 s
    // is far beyond the longest case of 60 frames, so it cannot expire before it is measured.
    auto& e = Straight(w, {1, 2}, 3, 10);
    e.gravity = c.gravity;
    e.drag = c.drag;
    w.Frame();  // created and registered
    e.Emit(1);
    w.Frame(c.frames);
    ASSERT_EQ(e.particles().size(), 1u);
    EXPECT_NEAR(e.particles()[0].position.x, c.expected.x, 1e-4);
    EXPECT_NEAR(e.particles()[0].position.y, c.expected.y, 1e-4);
}

// Each step: v += g dt, v *= exp(-drag dt), p += v dt.
glm::vec2 Integrate(glm::vec2 p, glm::vec2 v, glm::vec2 g, float drag, int frames) {
    const float dt = TestWorld::kFrame;
    for (int i = 0; i < frames; ++i) {
        // Velocity changes before the position uses it, and the order shows in the result. In the
        // Falls case a frame adds -0.1 to v.y, so after 60 frames y is 2 - (0.1 / 60) * 1830 =
        // -1.05; moving first would give -0.95, far outside the tolerance of 1e-4.
        v += g * dt;
        v *= std::exp(-drag * dt);
        p += v * dt;
    }
    return p;
}

// Straight is worked by hand: 1 + 3 * 30 / 60 = 2.5. The other two cases step through the frames,
// because the textbook formula would put Falls at y = -1 instead of -1.05. The last argument turns
// `name` into the test's name, so it must hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleMotion,
    ::testing::Values(
        MotionCase{"Straight", {0, 0}, 0, 30, {2.5f, 2.0f}},
        MotionCase{"Falls", {0, -6}, 0, 60, Integrate({1, 2}, {3, 0}, {0, -6}, 0, 60)},
        MotionCase{"SlowsDown", {0, 0}, 2, 60, Integrate({1, 2}, {3, 0}, {0, 0}, 2, 60)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Particles, LiveTheirLifetimeThenGo) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 1, 0.5f);
    w.Frame();
    e.Emit(3);
    w.Frame(29);  // 29/60 s: still there
    EXPECT_EQ(e.particles().size(), 3u);
    w.Frame();  // 30/60 s = the lifetime
    EXPECT_EQ(e.particles().size(), 0u);
}

TEST(Particles, ChangeColourAndSizeOverTheirLifeFadingInFirst) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 0, 1);
    e.colorStart = {1, 0, 0, 1};
    e.colorEnd = {0, 0, 1, 0};
    e.sizeStart = {0.2f, 0.4f};
    e.sizeEnd = {0.6f, 0.8f};
    e.fadeIn = 0.5f;
    w.Frame();
    e.Emit(1);
    struct Moment {
        int frames;  // of 1/60 s: a quarter, then three quarters of its life
        Color color;
        glm::vec2 size;
    };
    // The frames add up: 15 is a quarter of the 60-frame life, and 30 more make three quarters. At
    // a quarter, red is 1 - 0.25 = 0.75, and alpha is 0.75 from the colour change times 0.25 / 0.5
    // from the fade-in, which is 0.375. At three quarters the fade-in is over and alpha is plainly
    // 0.25.
    for (const Moment& m : {Moment{15, {0.75f, 0, 0.25f, 0.75f * 0.5f}, {0.3f, 0.5f}},
                            Moment{30, {0.25f, 0, 0.75f, 0.25f}, {0.5f, 0.7f}}}) {
        w.Frame(m.frames);
        const auto& p = e.particles()[0];
        const Color c = e.ColorOf(p);
        EXPECT_NEAR(c.r, m.color.r, 1e-4);
        EXPECT_NEAR(c.b, m.color.b, 1e-4);
        EXPECT_NEAR(c.a, m.color.a, 1e-4);
        EXPECT_NEAR(e.SizeOf(p).x, m.size.x, 1e-4);
        EXPECT_NEAR(e.SizeOf(p).y, m.size.y, 1e-4);
    }
}

TEST(Particles, AMirroredObjectThrowsTheOtherWay) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 6, 10);
    e.gameObject().transform().SetLocalScale({-1, 1, 1});
    e.offset = {0.5f, 0.25f};  // in the object's frame: mirrored too
    w.Frame();
    e.Emit(1);
    w.Frame(10);
    ASSERT_EQ(e.particles().size(), 1u);
    // The offset lands at -0.5, and 10 frames at 6 units a second carry the particle 1 unit
    // further left. The y scale is 1, so 0.25 keeps its sign.
    EXPECT_NEAR(e.particles()[0].position.x, -0.5f - 1.0f, 1e-4);
    EXPECT_NEAR(e.particles()[0].position.y, 0.25f, 1e-4);
}

TEST(Particles, ThePoolIsMadeOnceAndFullPoolsDropNewParticles) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 1, 10);
    e.maxParticles = 4;
    e.rate = 60;
    e.emitting = true;
    w.Frame();
    // Taken once the first frame has run and compared at the end, since a reallocation would
    // change the address. Emit(10) fills the four places and six particles are dropped. With a
    // lifetime of 10 s no place comes free during the 30 frames, though the rate asks for a new
    // particle in each.
    const auto* pool = e.particles().data();
    e.Emit(10);
    EXPECT_EQ(e.particles().size(), 4u);
    w.Frame(30);
    EXPECT_EQ(e.particles().size(), 4u);
    EXPECT_EQ(e.particles().capacity(), 4u);
    EXPECT_EQ(e.particles().data(), pool);  // never grown, never moved
}

TEST(Particles, TheRateThrowsWholeParticlesOverTime) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 1, 10);
    e.maxParticles = 100;
    e.rate = 30;  // half a particle a frame
    e.emitting = true;
    w.Frame();  // its first frame: no time has passed for it
    // Counting from here keeps the result independent of what the first frame throws. Sixty frames
    // at half a particle must give 30, so the fraction has to carry over from frame to frame:
    // rounding it in each would give 0 or 60.
    const size_t first = e.particles().size();
    w.Frame(60);
    EXPECT_EQ(e.particles().size() - first, 30u);
    e.Stop();
    w.Frame(10);
    EXPECT_EQ(e.particles().size() - first, 30u);
}

TEST(Particles, StandStillWhileTheGameIsPaused) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 3, 10);
    e.rate = 60;
    w.Frame();
    e.Emit(1);
    e.emitting = true;
    Time::scale = 0;
    w.Frame(20);
    // Restored before the assertions, because a failing ASSERT_EQ leaves the test at once and
    // would hand a stopped clock to the tests that follow. A count of one means the rate of 60
    // added nothing during the pause.
    Time::scale = 1;
    ASSERT_EQ(e.particles().size(), 1u);
    EXPECT_EQ(e.particles()[0].position.x, 0.0f);
    EXPECT_EQ(e.particles()[0].age, 0.0f);
}

TEST(Particles, BurstWhenSwitchedOnAndDroppedWhenSwitchedOff) {
    TestWorld w;
    auto& e = Straight(w, {0, 0}, 1, 10);
    e.burst = 5;
    w.Frame();
    EXPECT_EQ(e.particles().size(), 5u);
    // No frame runs between these steps, so both the drop and the new burst have to happen within
    // SetActive.
    e.gameObject().SetActive(false);
    EXPECT_EQ(e.particles().size(), 0u);
    e.gameObject().SetActive(true);
    EXPECT_EQ(e.particles().size(), 5u);
}

TEST(Particles, OrbitTurnsThemAboutTheEmitter) {
    TestWorld w;
    auto& e = Straight(w, {2, 1}, 0, 10);
    e.ring = 1;
    e.orbit = 90;
    w.Frame();
    e.Emit(1);
    // The starting point on the ring is read, not assumed. A quarter turn anticlockwise takes (x,
    // y) to (-y, x), so the check works wherever the particle starts.
    const glm::vec2 from = e.particles()[0].position - glm::vec2(2, 1);
    w.Frame(60);  // one second: a quarter turn
    const glm::vec2 to = e.particles()[0].position - glm::vec2(2, 1);
    EXPECT_NEAR(glm::length(from), 1.0f, 1e-5);
    EXPECT_NEAR(to.x, -from.y, 1e-4);
    EXPECT_NEAR(to.y, from.x, 1e-4);

    // Thrown towards the centre, they come in along the radius.
    e.Clear();
    e.orbit = 0;
    // After Clear, index 0 is the new particle. A radial speed of -0.5 for one second takes it
    // from distance 1 to 0.5, so both coordinates halve.
    e.radial = -0.5f;
    e.Emit(1);
    const glm::vec2 start = e.particles()[0].position - glm::vec2(2, 1);
    w.Frame(60);
    const glm::vec2 end = e.particles()[0].position - glm::vec2(2, 1);
    EXPECT_NEAR(end.x, start.x * 0.5f, 1e-4);
    EXPECT_NEAR(end.y, start.y * 0.5f, 1e-4);
}

// What the game logic draws from the generator is the same with or without
// particles, and particles thrown from the same seed land alike.
TEST(Particles, NeverChangeTheGamesChoicesAndRepeatForASeed) {
    // A run starts a fresh world from the same seed, and the spread, speed range and area give the
    // emitter something to pick at random. The choices are drawn between throws, so an emitter
    // that took its numbers from the game's generator would shift them.
    auto run = [](bool particles, std::vector<int>& choices) {
        TestWorld w;
        Random::Seed(7);
        auto& e = Straight(w, {0, 0}, 1, 10);
        e.spread = 360;
        e.speed = {0.5f, 2};
        e.area = {1, 1};
        w.Frame();
        for (int i = 0; i < 5; ++i) {
            if (particles) e.Emit(3);
            choices.push_back(Random::Range(0, 1000));
        }
        return e.particles().empty() ? glm::vec2(0) : e.particles().back().velocity;
    };
    std::vector<int> with, without, again;
    const glm::vec2 a = run(true, with);
    run(false, without);
    const glm::vec2 b = run(true, again);
    EXPECT_EQ(with, without);
    EXPECT_EQ(a, b);
    // Keeps the comparison above from passing emptily: `run` returns zero when there are no
    // particles, and two zeros would be equal too.
    EXPECT_NE(a, glm::vec2(0));
}

// A 200x100 screen and a camera of size 5 at the origin: 10 pixels a unit.
TEST(Particles, AreDrawnAmongTheSpritesInTheirSortOrder) {
    Input::SetScreenSize({200, 100});
    TestWorld w;
    SoftwareRenderer out;
    auto& cam = w.Object("camera").AddComponent<Camera>();
    cam.background = {0, 0, 0, 1};
    w.world().System<RenderSystem>().SetRenderer(&out);
    auto& back = w.Object("back").AddComponent<Sprite>();
    back.size = {4, 4};
    back.color = {1, 0, 0, 1};
    back.sortOrder = 1;
    auto& front = w.Object("front").AddComponent<Sprite>();
    front.size = {1, 1};
    front.color = {0, 0, 1, 1};
    front.gameObject().transform().SetPosition({1.5f, 0, 0});
    front.sortOrder = 3;
    auto& e = Straight(w, {0, 0}, 0, 10);
    e.shape = ShapeKind::Rectangle;
    e.sizeStart = e.sizeEnd = {4, 1};
    e.colorStart = e.colorEnd = {0, 1, 0, 1};
    e.sortOrder = 2;
    w.Frame();
    e.Emit(1);
    e.Clear();
    e.Emit(1);
    w.Frame();
    // `out` is declared after the world and so is destroyed first; detaching it leaves the system
    // no pointer to a dead renderer. Its pixels can still be read below.
    w.world().System<RenderSystem>().SetRenderer(nullptr);
    Input::SetScreenSize({1280, 720});
    using Rgba = std::array<std::uint8_t, 4>;
    // In world units (100, 65) is (0, -1.5), inside the 4x4 back sprite but below the particle,
    // which reaches 0.5 down. (95, 50) is x = -0.5, left of the front sprite, and (115, 50) is x =
    // 1.5, where all three overlap.
    EXPECT_EQ(out.PixelAt(100, 65), (Rgba{255, 0, 0, 255}));  // the back sprite below it
    EXPECT_EQ(out.PixelAt(95, 50), (Rgba{0, 255, 0, 255}));   // the particle over the back
    EXPECT_EQ(out.PixelAt(115, 50), (Rgba{0, 0, 255, 255}));  // the front sprite over it
}

}  // namespace
}  // namespace glowwood
