/*
 * Checks the path of a player option from the store to its effect. The readers in options turn a
 * stored value, or its absence, into a value within range; two behaviours then apply the results
 * to the clock and the on-screen controls as frames run. A switch and a slider cover the other
 * direction, writing the keys and saving them. The test world's store links the two sides, and a
 * key changed in it shows its effect after the next frame.
 */
#include <gtest/gtest.h>

#include "game/controls/ControlsLook.h"
#include "game/progress/PlayerOptions.h"
#include "game/ui/ApplyPlayerOptions.h"
#include "game/ui/OptionSwitch.h"
#include "platform/core/Time.h"
#include "platform/render/Canvas.h"
#include "platform/render/UISlider.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

TEST(PlayerOptions, EachOptionReadsItsDefaultWhenAbsentAndIsClamped) {
    TestWorld w;
    Store& s = w.store();
    // No key stored: the defaults.
    EXPECT_TRUE(options::ShakeOn());
    EXPECT_FALSE(options::NoDamage());
    for (float v : {options::MusicVolume(), options::SfxVolume(), options::ButtonSize(),
                    options::ButtonOpacity(), options::GameSpeed()})
        EXPECT_EQ(v, 1.0f);

    // The reader is a function pointer, so one loop can check options with different ranges.
    struct Case {
        const char* key;
        float stored;
        float (*read)();
        float want;
    };
    // A stored 0 is treated differently by option: music volume keeps it, button opacity is raised
    // to its lower bound 0.3, while button size and game speed fall back to their default 1. Other
    // values outside the range go to the nearest bound, so a button size of 3 reads 1.5 and one of
    // 0.1 reads 0.75.
    const Case cases[] = {
        {"musicvolume", 0.4f, options::MusicVolume, 0.4f},
        {"musicvolume", 0.0f, options::MusicVolume, 0.0f},  // silence is a choice
        {"musicvolume", 7.0f, options::MusicVolume, 1.0f},
        {"sfxvolume", -1.0f, options::SfxVolume, 0.0f},
        {"buttonsize", 1.25f, options::ButtonSize, 1.25f},
        {"buttonsize", 0.0f, options::ButtonSize, 1.0f},
        {"buttonsize", 3.0f, options::ButtonSize, 1.5f},
        {"buttonsize", 0.1f, options::ButtonSize, 0.75f},
        {"buttonopacity", 0.0f, options::ButtonOpacity, 0.3f},
        {"buttonopacity", 0.6f, options::ButtonOpacity, 0.6f},
        {"gamespeed", 0.8f, options::GameSpeed, 0.8f},
        {"gamespeed", 0.2f, options::GameSpeed, 0.6f},
        {"gamespeed", 0.0f, options::GameSpeed, 1.0f},
    };
    // The rows share one store and overwrite each other's keys, so a row does not start from an
    // empty store.
    for (const Case& c : cases) {
        s.SetFloat(c.key, c.stored);
        EXPECT_EQ(c.read(), c.want) << c.key << " = " << c.stored;
    }
    s.SetString("screenshake", "false");
    s.SetString("nodamage", "true");
    EXPECT_FALSE(options::ShakeOn());
    EXPECT_TRUE(options::NoDamage());
    // Start over forgets them all.
    s.DeleteAll();
    EXPECT_TRUE(options::ShakeOn());
    EXPECT_EQ(options::GameSpeed(), 1.0f);
}

TEST(PlayerOptions, TheGameSpeedSlowsTheClockAndTheLookScalesTheControls) {
    TestWorld w;
    w.store().SetFloat("gamespeed", 0.6f);
    w.store().SetFloat("buttonsize", 1.2f);
    w.store().SetFloat("buttonopacity", 0.5f);
    GameObject& controls = w.Object("controls");
    Canvas& canvas = controls.AddComponent<Canvas>();
    GameObject& jump = w.Object("jump", &controls);
    w.Add<ApplyPlayerOptions>(w.Object("sfx"));
    w.Add<ControlsLook>(controls).buttons = {Ref<GameObject>(jump)};
    w.Frame();
    // The first frame hands the stored speed to the clock; the second is the one whose delta is
    // checked, at 0.6 of the test frame.
    EXPECT_EQ(Time::assist, 0.6f);
    w.Frame();
    EXPECT_FLOAT_EQ(Time::delta, TestWorld::kFrame * 0.6f);
    // Width and height follow the button size while depth stays 1.
    EXPECT_EQ(jump.transform().localScale(), glm::vec3(1.2f, 1.2f, 1));
    EXPECT_EQ(canvas.alpha, 0.5f);
    // With the keys gone, one more frame must bring the defaults back, so the behaviours cannot
    // read the options just once at the start.
    w.store().DeleteAll();
    w.Frame();
    EXPECT_EQ(Time::assist, 1.0f);
    EXPECT_EQ(jump.transform().localScale(), glm::vec3(1, 1, 1));
}

TEST(PlayerOptions, ASwitchWritesSavesAndShowsItsStateASliderStepsAndClamps) {
    TestWorld w;
    GameObject& o = w.Object("switch");
    OptionSwitch& sw = w.Add<OptionSwitch>(o);
    sw.key = "screenshake";
    sw.onWhenAbsent = true;
    sw.on = Ref<GameObject>(w.Object("on"));
    sw.off = Ref<GameObject>(w.Object("off"));
    w.Frame();
    EXPECT_TRUE(sw.on->activeSelf());
    EXPECT_FALSE(sw.off->activeSelf());
    sw.TurnOff();
    // The key gets the text "false" and is not removed: with onWhenAbsent set, a missing key would
    // read as on.
    EXPECT_EQ(w.store().GetString("screenshake"), "false");
    EXPECT_FALSE(w.store().Dirty());  // saved at once
    EXPECT_FALSE(sw.on->activeSelf());
    EXPECT_TRUE(sw.off->activeSelf());

    UISlider& slider = w.Add<UISlider>(w.Object("slider"));
    slider.key = "gamespeed";
    slider.min = 0.6f;
    slider.max = 1;
    slider.step = 0.05f;
    slider.defaultValue = 1;
    w.Frame();
    struct Step {
        int direction;
        float value;
    };
    // Starts from the default 1, as the key is absent: 0.95, 0.9, back to 0.95, 1, and a last step
    // up that stays at the maximum. The comparison is exact, so rounding errors adding up from
    // step to step would fail.
    for (const Step& s :
         {Step{-1, 0.95f}, Step{-1, 0.9f}, Step{+1, 0.95f}, Step{+1, 1.0f}, Step{+1, 1.0f}}) {
        slider.Step(s.direction);
        EXPECT_EQ(w.store().GetFloat("gamespeed"), s.value);
    }
    slider.Set(0.3f);
    EXPECT_EQ(w.store().GetFloat("gamespeed"), 0.6f);
    // 0.77 lies between the steps 0.75 and 0.8 and is nearer to the first.
    slider.Set(0.77f);  // to the nearest step
    EXPECT_EQ(w.store().GetFloat("gamespeed"), 0.75f);
    EXPECT_FALSE(w.store().Dirty());
}

}  // namespace
}  // namespace glowwood
