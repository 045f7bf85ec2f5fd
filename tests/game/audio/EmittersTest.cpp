/*
 * Checks when the game's sound components play, stop or pause, given the "sfxon" setting, the
 * pause flag and the colours of buttons and signs. The tests build small objects in a TestWorld,
 * call the components directly or let frames pass, and then read the sources' state or the audio
 * system's event list. Pause::pause and GameplaySFX::instance are static, so the fixture resets
 * them before and after each test. The order in which a component reads the setting and the pause
 * flag shows in the events it leaves, and several tests check just that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/ButtonSound.h"
#include "game/audio/ElevatorSFX.h"
#include "game/audio/GameplaySFX.h"
#include "game/audio/GearSFX.h"
#include "game/audio/ItemSFX.h"
#include "game/audio/PlayingSfxInAnimation.h"
#include "game/audio/SignSFX.h"
#include "game/audio/SpikeSFX.h"
#include "game/level/PuzzleColors.h"
#include "game/player/Pause.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

class EmittersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Pause::pause = false;
        // Cleared before the new object is added, so a reference left by an earlier test cannot
        // stand in its way.
        GameplaySFX::instance = {};
        auto& sfx = w.Add<GameplaySFX>(w.Object("sfx"));
        // The clips are found by these names in the expectations below; a sound missing here could
        // not be told from one that was not played.
        for (const char* n : {"buttondown", "buttonup", "signbothgreen", "signred"})
            sfx.clips.push_back(ClipRef{n});
    }
    void TearDown() override {
        Pause::pause = false;
        GameplaySFX::instance = {};
    }

    // What was played in this frame, as "clip@volume".
    std::vector<std::string> PlayedNow() {
        // The event list keeps earlier frames too, so only plays stamped with the current frame
        // count. A test has to let a frame pass between two checks.
        std::vector<std::string> out;
        for (const AudioEvent& e : w.world().System<AudioSystem>().events())
            if (e.kind == AudioEvent::Kind::Play && e.frame == Time::frameCount)
                out.push_back(e.clip + "@" + std::to_string(e.volume).substr(0, 3));
        return out;
    }
    // A pressure button (or sign) showing a colour.
    Collider& Button(Color colour, const char* tag = "Button") {
        // Returns the collider so that a test can hand it straight to OnTriggerEnter or
        // OnTriggerLeave, with no physics contact needed.
        GameObject& o = w.Object("button");
        o.tag = tag;
        w.Add<Sprite>(o).color = colour;
        return w.Add<BoxCollider>(o);
    }
    // Adds n sources to one object and returns them in the order they were added, which is the
    // index the components use. The first is named "spikeup" and the rest "spikedown". They loop,
    // so isPlaying() does not turn false just because a clip ran out. The pointers are valid only
    // as long as the object is.
    std::vector<AudioSource*> Sources(GameObject& o, int n) {
        std::vector<AudioSource*> out;
        for (int i = 0; i < n; ++i) {
            auto& s = w.Add<AudioSource>(o);
            s.clip.name = i == 0 ? "spikeup" : "spikedown";
            s.loop = true;
            out.push_back(&s);
        }
        return out;
    }

    TestWorld w;
};

TEST_F(EmittersTest, ButtonAndSignSoundsReadTheColourAtTheContact) {
    auto& button = w.Add<ButtonSound>(w.Object("buttonSound"));
    auto& sign = w.Add<SignSFX>(w.Object("signSound"));
    w.Frame();
    struct Case {
        Behaviour* who;
        bool enter;
        Color colour;
        const char* tag;
        std::vector<std::string> played;
    };
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    // Entering sounds only on green and leaving only on red, for the button and the sign alike,
    // but with different clips and volumes. A colour that is neither, such as grey, stays silent,
    // and so does a contact tagged "Box".
    const Case cases[] = {
        {&button, true, kPureGreen, "Button", {"buttondown@0.5"}},
        {&button, true, kPureRed, "Button", {}},
        {&button, false, kPureRed, "Button", {"buttonup@0.5"}},
        {&button, false, kPureGreen, "Button", {}},
        {&button, true, kPureGreen, "Box", {}},
        {&button, true, grey, "Button", {}},
        {&sign, true, kPureGreen, "Button", {"signbothgreen@0.3"}},
        {&sign, false, kPureRed, "Button", {"signred@0.3"}},
        {&sign, false, kPureGreen, "Button", {}},
        {&sign, true, kPureRed, "Button", {}},
    };
    for (const Case& c : cases) {
        Collider& other = Button(c.colour, c.tag);
        if (c.enter)
            c.who->OnTriggerEnter(other);
        else
            c.who->OnTriggerLeave(other);
        EXPECT_EQ(PlayedNow(), c.played) << (c.who == &button ? "button " : "sign ") << c.tag
                                         << (c.enter ? " enters" : " leaves");
        // Moves on to a new frame number, so the next case does not see this one's sound.
        w.Frame();
    }
    // Red on entry and green only afterwards: no sound for that entry.
    Collider& late = Button(kPureRed);
    button.OnTriggerEnter(late);
    // The colour was read at the contact, so changing it now must not bring a sound later.
    late.gameObject().GetComponent<Sprite>()->color = kPureGreen;
    w.Frame();
    EXPECT_TRUE(PlayedNow().empty());
}

// The gear applies the switch first and the pause after it, every frame.
TEST_F(EmittersTest, GearSoundFollowsTheSwitchThenThePauseEachFrame) {
    GameObject& o = w.Object("gear");
    AudioSource* s = Sources(o, 1)[0];
    s->clip.name = "gear";
    s->playOnAwake = true;
    w.Add<GearSFX>(o);
    w.Frame();
    struct Step {
        const char* sfxon;
        bool paused;
        bool playing;
    };
    // Only "false" switches the sound off: an empty setting and "yes" both leave it on. Pausing
    // silences it whatever the setting says, and the steps after a pause show that the sound comes
    // back by itself once the pause ends and the switch allows it.
    for (const Step& st :
         {Step{"", false, true}, Step{"false", false, false}, Step{"true", false, true},
          Step{"true", true, false}, Step{"", false, true}, Step{"false", true, false},
          Step{"false", false, false}, Step{"yes", false, true}}) {
        w.store().SetString("sfxon", st.sfxon);
        Pause::pause = st.paused;
        // The setting and the flag are changed first, since the component looks at them during
        // this frame.
        w.Frame();
        EXPECT_EQ(s->isPlaying(), st.playing) << st.sfxon << (st.paused ? " paused" : "");
    }
}

TEST_F(EmittersTest, SpikeSoundsAreSilentWhilePausedBeforeTheSwitchIsRead) {
    GameObject& o = w.Object("spike");
    std::vector<AudioSource*> s = Sources(o, 2);
    auto& spike = w.Add<SpikeSFX>(o);
    w.Frame();
    EXPECT_EQ(SpikeSFX::Instance.get(), &spike);
    // A reference to the live list, so its size grows as sounds are played or stopped and needs no
    // second lookup.
    auto& events = w.world().System<AudioSystem>().events();

    Pause::pause = true;
    // Switched off as well as paused: had the setting been read first, the stops seen further down
    // would appear here too.
    w.store().SetString("sfxon", "false");
    size_t before = events.size();
    spike.SpikesSfx("up");
    EXPECT_EQ(events.size(), before);  // not even a stop

    Pause::pause = false;
    spike.SpikesSfx("up");
    // One stop for each of the two sources. The count from before still holds because the paused
    // call added nothing.
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events[before].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(events[before + 1].kind, AudioEvent::Kind::Stop);

    w.store().SetString("sfxon", "true");
    spike.SpikesSfx("up");
    EXPECT_TRUE(s[0]->isPlaying());
    EXPECT_FALSE(s[1]->isPlaying());
    // The comparison is case-sensitive, so "Up" is not "up" and plays the second source.
    spike.SpikesSfx("Up");  // any other word is the other sound
    EXPECT_TRUE(s[1]->isPlaying());
}

// Each animation sound: the switch first (pause or play), then the pause.
TEST_F(EmittersTest, AnimationSoundsApplyTheSwitchThenThePause) {
    GameObject& o = w.Object("animated");
    std::vector<AudioSource*> s = Sources(o, 5);
    auto& anim = w.Add<PlayingSfxInAnimation>(o);
    w.Frame();
    // Lets the loop below call the five methods by index, where method k must act on source k.
    void (PlayingSfxInAnimation::*ops[])() = {&PlayingSfxInAnimation::PlaySfxInAnimationIndex0,
                                              &PlayingSfxInAnimation::PlaySfxInAnimationIndex1,
                                              &PlayingSfxInAnimation::PlaySfxInAnimationIndex2,
                                              &PlayingSfxInAnimation::PlaySfxInAnimationIndex3,
                                              &PlayingSfxInAnimation::PlaySfxInAnimationIndex4};
    struct Case {
        const char* sfxon;
        bool paused;
        std::vector<AudioEvent::Kind> kinds;
    };
    using K = AudioEvent::Kind;
    // Pausing adds a second step and does not replace the first. With sound on and the game paused
    // the source is played and then paused; with sound off it is paused twice. Swapping the two
    // checks would give Pause, Play in the third case and leave the sound running.
    const Case cases[] = {{"", false, {K::Play}},
                          {"false", false, {K::Pause}},
                          {"true", true, {K::Play, K::Pause}},
                          {"false", true, {K::Pause, K::Pause}}};
    auto& events = w.world().System<AudioSystem>().events();
    for (const Case& c : cases) {
        w.store().SetString("sfxon", c.sfxon);
        Pause::pause = c.paused;
        for (int k = 0; k < 5; ++k) {
            // Only events from this position on belong to the call being tested.
            size_t before = events.size();
            (anim.*ops[k])();
            std::vector<K> kinds;
            for (size_t i = before; i < events.size(); ++i) {
                kinds.push_back(events[i].kind);
                EXPECT_EQ(events[i].clip, s[k]->clip.name);
            }
            EXPECT_EQ(kinds, c.kinds) << k << " " << c.sfxon << (c.paused ? " paused" : "");
        }
    }
    // An event for a sound the object lacks is named once and plays nothing.
    GameObject& few = w.Object("few");
    // Index 4 would need five sources, so both calls below ask for one that is not there.
    Sources(few, 2);
    auto& short_ = w.Add<PlayingSfxInAnimation>(few);
    w.Frame();
    Pause::pause = false;
    short_.PlaySfxInAnimationIndex4();
    short_.PlaySfxInAnimationIndex4();
    EXPECT_TRUE(w.Logged("PlayingSfxInAnimation on \"few\": no audio source 4 (the object has 2)"));
}

TEST_F(EmittersTest, ItemSoundPlaysOnActivationUnlessSwitchedOffAtStart) {
    for (auto [sfxon, plays] : {std::pair{"", true}, {"false", false}, {"true", true}}) {
        w.store().SetString("sfxon", sfxon);
        GameObject& item = w.Object("item");
        AudioSource* s = Sources(item, 1)[0];
        s->loop = false;
        // Set to the opposite of what is expected, so the test passes only if ItemSFX overrides
        // it. With "false" the source starts out set to play and must still end up silent.
        s->playOnAwake = !plays;  // whatever the scene left
        w.Add<ItemSFX>(item);
        w.Frame();
        // Switching the object off and on again after its start is the activation that should
        // sound; the setting was already read by then.
        item.SetActive(false);
        item.SetActive(true);
        EXPECT_EQ(s->isPlaying(), plays) << sfxon;
    }
}

TEST_F(EmittersTest, ElevatorRunsExactlyWhileBothSignsAreGreen) {
    GameObject& run = w.Object("run");
    auto& el = w.Add<ElevatorSFX>(w.Object("elevator"));
    auto& a = w.Add<Sprite>(w.Object("signA"));
    auto& b = w.Add<Sprite>(w.Object("signB"));
    el.signs = {Ref<Sprite>(&a), Ref<Sprite>(&b)};
    // The elevator does not play a source itself: it switches this object on and off, so the test
    // reads activeSelf().
    el.sfx = Ref<GameObject>(&run);
    a.color = b.color = kPureGreen;
    // Starts the components without running a frame. Both signs are already green, so finding the
    // object off here shows that the start turns it off whatever the colours are.
    w.world().RunPending();
    EXPECT_FALSE(run.activeSelf());  // off until the first frame looks
    struct Step {
        Color a, b;
        bool on;
    };
    // Full green but for its alpha, 0.99 instead of 1: the comparison must take in all four values
    // and allow no tolerance.
    const Color almost{0, 1, 0, 0.99f};
    // Each sign is red once while the other is green, so neither alone is enough, and the last
    // step shows that the sound returns after being off.
    for (const Step& s : {Step{kPureGreen, kPureGreen, true}, Step{kPureGreen, kPureRed, false},
                          Step{kPureRed, kPureGreen, false}, Step{kPureGreen, almost, false},
                          Step{kPureGreen, kPureGreen, true}}) {
        a.color = s.a;
        b.color = s.b;
        w.Frame();
        EXPECT_EQ(run.activeSelf(), s.on);
    }
}

}  // namespace
}  // namespace glowwood
