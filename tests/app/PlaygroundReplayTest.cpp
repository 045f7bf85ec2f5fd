// The Playground page played from its recorded replay, headless, as CI runs
// it: the same input must always end in the same place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/PuzzleColors.h"
#include "game/player/Player.h"
#include "platform/render/Sprite.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/input/Replay.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

struct EndState {
    glm::vec3 player, box1, box2;
    bool grounded = false;
    bool buttonsGreen = false, completeShown = false, controlsShown = true, pauseShown = true;
    float speed = -1, jumpSpeed = -1;
    float box1Mass = 0, box1Gravity = 0;
    std::vector<std::string> sounds;  // every clip played, in order
    std::vector<std::string> log;
};

// The game's own assets, read afresh: animators come from the scene
// library's folder, whatever an earlier test pointed them at.
void UseGameAssets(TestWorld& w) {
    AnimatorLibrary::SetRoot({});
    AnimatorLibrary::ClearCache();
    w.UseAssets(GLOWWOOD_ASSET_DIR);
}

EndState Play(const Replay& replay) {
    TestWorld w;
    UseGameAssets(w);
    std::string err;
    for (auto& [k, v] : replay.strings) w.store().SetString(k, v);
    for (auto& [k, v] : replay.floats) w.store().SetFloat(k, v);
    Random::Seed(replay.seed);
    EXPECT_TRUE(w.world().LoadSceneNow(replay.scene, &err)) << err;
    HeadlessRunner(w.world()).Run(replay.frames, &replay);

    EndState s;
    GameObject* player = w.world().FindById("player");
    GameObject* box1 = w.world().FindById("box1");
    GameObject* box2 = w.world().FindById("box2");
    if (!player || !box1 || !box2) {
        ADD_FAILURE() << "the Playground lost its player or a box";
        return s;
    }
    s.player = player->transform().position();
    s.box1 = box1->transform().position();
    s.box2 = box2->transform().position();
    s.grounded = player->GetComponent<Player>()->grounded;
    s.speed = player->GetComponent<Player>()->speed;
    s.jumpSpeed = player->GetComponent<Player>()->jumpSpeed;
    auto green = [&](const char* id) {
        GameObject* b = w.world().FindById(id);
        return b && b->GetComponent<Sprite>() && b->GetComponent<Sprite>()->color == kPureGreen;
    };
    s.buttonsGreen = green("button1") && green("button2");
    auto shown = [&](const char* id) {
        GameObject* o = w.world().FindById(id);
        return o && o->activeSelf();
    };
    s.completeShown = shown("complete");
    s.controlsShown = shown("controls");
    s.pauseShown = shown("pause");
    s.box1Mass = box1->GetComponent<RigidBody>()->mass();
    s.box1Gravity = box1->GetComponent<RigidBody>()->gravityScale();
    for (const AudioEvent& e : w.world().System<AudioSystem>().events())
        if (e.kind == AudioEvent::Kind::Play) s.sounds.push_back(e.clip);
    s.log = w.log();
    return s;
}

EndState PlayReplay(const std::string& file) {
    Replay replay;
    std::string err;
    EXPECT_TRUE(Replay::Load(file, replay, &err)) << err;
    return Play(replay);
}

int Count(const std::vector<std::string>& v, const std::string& prefix) {
    int n = 0;
    for (auto& s : v) n += s.rfind(prefix, 0) == 0;
    return n;
}

TEST(PlaygroundReplay, PushesTheBoxOntoTheLeftButtonAndEndsOnTheRightOne) {
    const std::string file = GLOWWOOD_ASSET_DIR "/replays/Playground.replay";
    EndState end = PlayReplay(file);

    // The first box went from x -6 onto the left button (x -1.5, 1.3 wide).
    EXPECT_NEAR(end.box1.x, -1.5f, 0.6f);
    EXPECT_NEAR(end.box1.y, 0.5f, 0.05f);
    // The character left it behind, so it is heavy again.
    EXPECT_FLOAT_EQ(end.box1Mass, 12);
    EXPECT_FLOAT_EQ(end.box1Gravity, 12);
    // Over the box, over the ledge, and onto the right button (x 16): the
    // button turns green as soon as the character's push area (1.1 wide)
    // reaches its area (x 15.35 to 16.65), and the page end freezes it there.
    EXPECT_GT(end.player.x, 15.35f - 0.55f);
    EXPECT_LT(end.player.x, 16.65f + 0.31f);
    EXPECT_NEAR(end.player.y, 0.65f, 0.05f);
    EXPECT_TRUE(end.grounded);
    EXPECT_FLOAT_EQ(end.box2.x, 21);
    // Both pressure buttons are held green, so the page has ended: the
    // completion screen shows, the controls and pause are gone and the
    // character is frozen where it stands.
    EXPECT_TRUE(end.buttonsGreen);
    EXPECT_TRUE(end.completeShown);
    EXPECT_FALSE(end.controlsShown);
    EXPECT_FALSE(end.pauseShown);
    EXPECT_EQ(end.speed, 0);
    EXPECT_EQ(end.jumpSpeed, 0);

    // Two jumps, the box pushed, footsteps on the way; nothing went wrong.
    EXPECT_EQ(Count(end.sounds, "jump"), 2);
    EXPECT_GT(Count(end.sounds, "box"), 0);
    EXPECT_GT(Count(end.sounds, "step"), 0);
    EXPECT_TRUE(end.log.empty()) << end.log.front();

    // The same replay lands in exactly the same place again.
    EndState again = PlayReplay(file);
    EXPECT_EQ(again.player, end.player);
    EXPECT_EQ(again.box1, end.box1);
    EXPECT_EQ(again.sounds, end.sounds);
}

// The on-screen buttons under a finger: the right one runs while held, the
// jump one jumps (screen pixels from the bottom-left of a 1280 x 720 screen).
TEST(PlaygroundReplay, TheOnScreenButtonsAnswerTouches) {
    Replay replay;
    std::string err;
    ASSERT_TRUE(
        Replay::Parse("glowwood-replay 1\nscene Playground\nframes 120\n"
                      "10 touch 0 277 103\n"  // the right button
                      "40 lift 0 277 103\n"
                      "50 touch 0 1163 110\n"  // the jump button
                      "51 lift 0 1163 110\n",
                      "touch.replay", replay, &err))
        << err;
    EndState end = Play(replay);
    // Half a second of running right from x -10, then a jump on the spot.
    EXPECT_NEAR(end.player.x, -10 + 0.5f * 205 * 0.02f, 0.1f);
    EXPECT_NEAR(end.player.y, 0.65f, 0.05f);
    EXPECT_TRUE(end.grounded);
    EXPECT_EQ(Count(end.sounds, "jump"), 1);
    EXPECT_FLOAT_EQ(end.box1.x, -6);
}

// The character's attack layer: silent and still while its weight is 0 (no
// sword yet), a slash with the sword's hit area switched on and off again
// once it weighs 1. The attack button stays hidden, so its key does nothing.
TEST(PlaygroundReplay, TheSwordLayerSlashesOnlyOnceItWeighs) {
    TestWorld w;
    UseGameAssets(w);
    ASSERT_TRUE(w.world().LoadSceneNow("Playground"));
    w.Seconds(0.5f);
    GameObject* hero = w.world().FindById("player");
    ASSERT_TRUE(hero);
    Player* player = hero->GetComponent<Player>();
    Animator* anim = hero->GetComponent<Animator>();
    Collider* hitArea = hero->FindChild("Sword")->GetComponent<Collider>();
    auto& audio = w.world().System<AudioSystem>();
    auto slashes = [&] {
        int n = 0;
        for (const AudioEvent& e : audio.events())
            n += e.kind == AudioEvent::Kind::Play && e.clip.rfind("slash", 0) == 0;
        return n;
    };

    w.Send(InputEvent::KeyDown("J"));
    w.Frame();
    w.Send(InputEvent::KeyUp("J"));
    w.Seconds(0.3f);
    EXPECT_EQ(anim->GetCurrentStateName(1), "Empty");  // no button, no attack

    player->Attacking();
    w.Frame();
    EXPECT_NE(anim->GetCurrentStateName(1), "Empty");
    w.Seconds(0.3f);
    EXPECT_EQ(slashes(), 0);
    EXPECT_FALSE(hitArea->enabled());

    anim->SetLayerWeight(1, 1);
    player->Attacking();
    bool hitAreaOn = false;
    for (int i = 0; i < 20; ++i) {
        w.Frame();
        hitAreaOn |= hitArea->enabled();
    }
    EXPECT_EQ(slashes(), 1);
    EXPECT_TRUE(hitAreaOn);
    EXPECT_FALSE(hitArea->enabled());
    EXPECT_EQ(anim->GetCurrentStateName(1), "Empty");
    EXPECT_TRUE(w.log().empty()) << w.log().front();
}

}  // namespace
}  // namespace glowwood
