#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Drift.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

TEST(DriftTest, SwaysAboutItsStartFallsAndWrapsInsideItsBox) {
    TestWorld w;
    GameObject& leaf = w.Object("leaf");
    leaf.transform().SetLocalPosition({3, 4, 0});
    Drift& d = leaf.AddComponent<Drift>();
    d.amplitude = {0.5f, 0};
    d.period = 2;
    d.fall = {0, -1};
    d.wrap = {0, 6};
    w.Frame();  // starts it
    // Falling one unit a second inside a box six tall: after four seconds it has
    // come back in from the top, two units above where it started.
    EXPECT_NEAR(d.Offset(4.0).y, 2.0f, 1e-5f);
    EXPECT_NEAR(d.Offset(2.5).y, -2.5f, 1e-5f);
    // Its sway repeats with the period and never goes past the amplitude.
    for (int i = 0; i < 40; ++i) {
        const double t = i * 0.1;
        EXPECT_NEAR(d.Offset(t).x, d.Offset(t + 2.0).x, 1e-4f) << t;
        EXPECT_LE(std::abs(d.Offset(t).x), 0.5f) << t;
    }
    // Frames move the object by the same rule.
    Time::scale = 1;
    const float before = leaf.transform().localPosition().x;
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_NE(leaf.transform().localPosition().x, before);
    EXPECT_NEAR(leaf.transform().localPosition().y, 4.0f - 0.5f, 0.02f);  // 30 frames of 1/60 s
}

TEST(DriftTest, TwoDriftersStartingApartAreOutOfStep) {
    TestWorld w;
    GameObject& a = w.Object("a");
    GameObject& b = w.Object("b");
    a.transform().SetLocalPosition({0, 0, 0});
    b.transform().SetLocalPosition({1.7f, 0.3f, 0});
    Drift& da = a.AddComponent<Drift>();
    Drift& db = b.AddComponent<Drift>();
    w.Frame();
    EXPECT_NE(da.Offset(1.0).x, db.Offset(1.0).x);
}

}  // namespace
}  // namespace glowwood
