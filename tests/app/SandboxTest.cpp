#include <gtest/gtest.h>

#include "game/level/PuzzleColors.h"
#include "game/sandbox/SandboxToy.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Sprite.h"
#include "support/TestWorld.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

// The sandbox scene from its file: physics, a trigger, an animation event,
// a UI button pressed by its key and a looping sound, working together.
TEST(SandboxScene, BoxTriggerAnimationButtonAndSoundWorkTogether) {
    TestWorld w;
    w.UseAssets(GLOWWOOD_ASSET_DIR);
    ASSERT_TRUE(w.world().LoadSceneNow("Sandbox"));
    Sprite* signal = w.world().FindById("signal")->GetComponent<Sprite>();
    SandboxToy* toy = w.world().FindById("lamp")->GetComponent<SandboxToy>();
    AudioSource* ambience = w.world().FindById("ambience")->GetComponent<AudioSource>();
    EXPECT_EQ(signal->color, kPureRed);

    w.Seconds(2.5f);  // the box has fallen into the trigger area
    EXPECT_EQ(signal->color, kPureGreen);
    EXPECT_GE(toy->blinks, 1);  // called by the lamp's animation
    EXPECT_TRUE(ambience->isPlaying());

    w.Send(InputEvent::KeyDown("Space"));
    w.Frame();
    w.Send(InputEvent::KeyUp("Space"));
    w.Seconds(1.0f);
    EXPECT_EQ(toy->drops, 1);
    EXPECT_EQ(signal->color, kPureRed);  // the box was lifted out of the area
}

}  // namespace
}  // namespace glowwood
