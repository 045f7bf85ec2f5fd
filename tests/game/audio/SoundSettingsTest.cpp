/*
 * Checks the sound settings in two forms. The on/off switches are kept as strings in the store and
 * shown by which object of a pair is active. The mixer volume is moved by held keys, scaled by
 * frame time, and written to the mixer's "sfx" value, so those tests compare the component's
 * number with the mixer's.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/audio/AudioMixerControl.h"
#include "game/audio/AudioSwitchOnOff.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class SoundSettingsTest : public ::testing::Test {
protected:
    // Adds a new settings screen on each call and runs a frame, so that it has already read the
    // store when it is returned. Calling it twice in a test stands for the screen of a later
    // scene.
    AudioSwitchOnOff& Switches() {
        auto& sw = w.Add<AudioSwitchOnOff>(w.Object("settings"));
        sw.sfxs = w.Objects(2, "sfx");
        sw.bgms = w.Objects(2, "bgm");
        w.Frame();
        return sw;
    }
    // Object 0 of a pair is the "on" picture and object 1 the "off" one; exactly one of them may
    // be active.
    static void ExpectShows(const AudioSwitchOnOff& sw, bool sfxOn, bool bgmOn) {
        EXPECT_EQ(sw.sfxs[0]->activeSelf(), sfxOn);
        EXPECT_EQ(sw.sfxs[1]->activeSelf(), !sfxOn);
        EXPECT_EQ(sw.bgms[0]->activeSelf(), bgmOn);
        EXPECT_EQ(sw.bgms[1]->activeSelf(), !bgmOn);
    }

    TestWorld w;
};

TEST_F(SoundSettingsTest, ButtonsShowTheStoredSwitchesOnCreation) {
    struct Case {
        const char *sfxon, *bgmon;
        bool sfxOn, bgmOn;
    };
    // Capital "False" counts as on, because the comparison is exact.
    for (const Case& c : {Case{nullptr, nullptr, true, true}, Case{"false", "true", false, true},
                          Case{"true", "false", true, false}, Case{"", "False", true, true}}) {
        w.store().DeleteAll();
        if (c.sfxon) w.store().SetString("sfxon", c.sfxon);
        if (c.bgmon) w.store().SetString("bgmon", c.bgmon);
        // Taken after the case's own writes. In the first case it is 0 and must stay 0, so showing
        // a default does not store it.
        const size_t before = w.store().Size();
        SCOPED_TRACE(std::string(c.sfxon ? c.sfxon : "-") + "/" + (c.bgmon ? c.bgmon : "-"));
        ExpectShows(Switches(), c.sfxOn, c.bgmOn);
        EXPECT_EQ(w.store().Size(), before);  // nothing written
    }
}

TEST_F(SoundSettingsTest, FlippingWritesSavesAndSurvivesAReload) {
    AudioSwitchOnOff& sw = Switches();
    sw.BGMSwitchONTOOFF();
    EXPECT_EQ(w.store().GetString("bgmon"), "false");
    // The flip has already saved the store, so no later save is needed to keep it.
    EXPECT_FALSE(w.store().Dirty());
    ExpectShows(sw, true, false);
    sw.SFXSwitchONTOOFF();
    ExpectShows(sw, false, false);
    sw.SFXSwitchOFFTOON();
    EXPECT_EQ(w.store().GetString("sfxon"), "true");
    ExpectShows(sw, true, false);
    // The same settings screen in the next scene.
    ExpectShows(Switches(), true, false);
    sw.BGMSwitchOFFTOON();
    EXPECT_EQ(w.store().GetString("bgmon"), "true");
    ExpectShows(sw, true, true);
}

TEST_F(SoundSettingsTest, MixerKeysPassTheirBoundByAtMostOneStep) {
    auto& mc = w.Add<AudioMixerControl>(w.Object("mixer"));
    w.Frame();
    float sfx = 123;
    const float step = 50 * TestWorld::kFrame;

    w.Send(InputEvent::KeyDown("U"));
    w.Seconds(3);
    // At 50 a second the climb from 0 to 20 takes 0.4 s, well within the 3 s held. The bound is
    // tested before a step is added, so the last step may overshoot, but by less than one step.
    EXPECT_GE(mc.volume, 20);
    EXPECT_LT(mc.volume, 20 + step + 1e-4f);
    ASSERT_TRUE(AudioMixer::GetFloat("sfx", sfx));
    EXPECT_FLOAT_EQ(sfx, mc.volume);

    w.Send(InputEvent::KeyUp("U"));
    w.Send(InputEvent::KeyDown("I"));
    w.Seconds(4);
    EXPECT_LE(mc.volume, -80);
    EXPECT_GT(mc.volume, -80 - step - 1e-4f);
    ASSERT_TRUE(AudioMixer::GetFloat("sfx", sfx));
    EXPECT_FLOAT_EQ(sfx, mc.volume);

    // Both held at the bottom: the raise lifts it above -80, so the lowering
    // runs in the same frame and takes it back.
    const float bottom = mc.volume;
    // "I" was never released, so from here both keys are down.
    w.Send(InputEvent::KeyDown("U"));
    w.Frame();
    EXPECT_NEAR(mc.volume, bottom, 1e-4f);
}

TEST_F(SoundSettingsTest, MixerKeysWriteTheUnchangedValueWhileTimeStands) {
    auto& mc = w.Add<AudioMixerControl>(w.Object("mixer"));
    w.Frame();
    // A value the component does not hold, so the 0 read back later proves that it was written.
    AudioMixer::SetFloat("sfx", -7);
    Time::scale = 0;
    w.Send(InputEvent::KeyDown("U"));
    w.Frame(5);
    float sfx = 123;
    ASSERT_TRUE(AudioMixer::GetFloat("sfx", sfx));
    EXPECT_EQ(mc.volume, 0);
    EXPECT_EQ(sfx, 0);  // written, unchanged
    Time::scale = 1;
}

}  // namespace
}  // namespace glowwood
