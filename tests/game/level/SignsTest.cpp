/*
 * Checks the scripts that read or write sign and button colours, where a sprite's colour is itself
 * the puzzle state. A test sets a colour, steps a frame and looks at what the watching scripts
 * made of it. Scripts can be chained, a button turning signs and the signs moving an elevator, so
 * a change may need more than one frame to get through. Only the exact kPureGreen counts as on,
 * and several cases use near greens to hold that line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BuildPaths.h"
#include "LevelTestKit.h"
#include "game/audio/GameplaySFX.h"
#include "game/level/Chapter1Page3Elevator.h"
#include "game/level/SignElevator.h"
#include "game/level/StateMark.h"
#include "game/level/Tanda1.h"
#include "game/level/Tanda2.h"
#include "game/level/UnactivateCanvasWhenGreen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/RigidBody.h"

namespace glowwood {
namespace {

using leveltest::LevelTest;

// The state of a button or sign by shape: a tick while exactly pure green, a
// cross while exactly pure red, neither in between; the sprite the puzzles
// compare is never written.
TEST_F(LevelTest, StateMarkShowsATickWhileOnACrossWhileOff) {
    Sprite& plate = SpriteObject("plate");
    GameObject& markObject = w.Object("mark", &plate.gameObject());
    // The mark's watched field is not set here. It has to find the plate's sprite by itself, and
    // being the plate's child is its only link to it.
    StateMark& mark = w.Add<StateMark>(markObject);
    mark.on = Ref<GameObject>(w.Object("tick", &markObject));
    mark.off = Ref<GameObject>(w.Object("cross", &markObject));
    struct Step {
        Color color;
        bool tick, cross;
    };
    // The near misses differ in one channel or in alpha: a green of 0.9, an alpha of 0.99, a red
    // at half alpha. None may show a mark. The last two steps show that both marks come back
    // afterwards.
    for (const Step& s : {Step{kPureRed, false, true}, Step{kPureGreen, true, false},
                          Step{{0, 0.9f, 0, 1}, false, false}, Step{{0, 1, 0, 0.99f}, false, false},
                          Step{{1, 0, 0, 0.5f}, false, false}, Step{kPureRed, false, true},
                          Step{kPureGreen, true, false}}) {
        plate.color = s.color;
        w.Frame();
        EXPECT_EQ(mark.on->activeSelf(), s.tick);
        EXPECT_EQ(mark.off->activeSelf(), s.cross);
        EXPECT_EQ(plate.color, s.color);
    }
}

// Every shipped button and sign carries marks that watch its own sprite.
TEST_F(LevelTest, ShippedButtonsAndSignsMarkTheirOwnState) {
    w.UseAssets(GLOWWOOD_ASSET_DIR);
    struct Case {
        const char* name;
        size_t marks;
    };
    // marks is the exact number of marks expected anywhere under the template's root.
    for (const Case& c : {Case{"PressureButton", 2}, Case{"Tanda1Sign", 1}, Case{"Tanda2Sign", 1},
                          Case{"ElevatorSign", 1}}) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> o = w.world().Spawn(TemplateRef{c.name}, {0, 0, 0});
        ASSERT_TRUE(o);
        w.Frame();
        Sprite* own = o->GetComponent<Sprite>();
        ASSERT_NE(own, nullptr);
        std::vector<StateMark*> marks;
        std::vector<GameObject*> todo{o.get()};
        // Walks the whole tree breadth first. The list grows while it is being read, so it is
        // indexed: push_back may move the elements and would break an iterator. The limit of 64
        // objects bounds the walk.
        for (size_t i = 0; i < todo.size() && i < 64; ++i) {
            for (GameObject* child : todo[i]->children()) todo.push_back(child);
            if (StateMark* m = todo[i]->GetComponent<StateMark>()) marks.push_back(m);
        }
        ASSERT_EQ(marks.size(), c.marks);
        for (StateMark* m : marks) {
            // A mark deep in the template could pick up a nearer sprite; it must watch the one on
            // the root.
            EXPECT_EQ(m->watched.get(), own);
            EXPECT_EQ(m->off->activeSelf(), own->color == kPureRed);
            EXPECT_EQ(m->on->activeSelf(), own->color == kPureGreen);
        }
        w.world().Destroy(*o);
        w.Frame();
    }
}

TEST_F(LevelTest, Tanda1FollowsBothButtonsEachWay) {
    Sprite& a = SpriteObject("a");
    Sprite& b = SpriteObject("b");
    // The sign starts grey, neither on nor off, so the red expected in the first step has to be
    // written by the script.
    Sprite& sign = SpriteObject("sign", {0.3f, 0.3f, 0.3f, 1});
    w.Add<Tanda1>(sign.gameObject()).tanda = {Ref<Sprite>(&a), Ref<Sprite>(&b)};

    const Color G = kPureGreen, R = kPureRed;
    struct Step {
        Color a, b, sign;
    };
    // The sign is green only while both are, and falls back to red when either goes, tried for
    // each button. In the last step b has an alpha of 0.99, which is not pure green, so the sign
    // is red.
    for (Step s : {Step{R, R, R}, Step{G, R, R}, Step{G, G, G}, Step{R, G, R}, Step{G, G, G},
                   Step{G, R, R}, Step{G, {0, 1, 0, 0.99f}, R}}) {
        a.color = s.a;
        b.color = s.b;
        w.Frame();
        EXPECT_EQ(sign.color, s.sign);
    }
}

TEST_F(LevelTest, Tanda2TurnsGreenForGood) {
    Sprite& sign = SpriteObject("sign");
    auto& t = w.Add<Tanda2>(sign.gameObject());
    w.Frame();
    t.GreenTanda2();
    // One call is enough: the colour has to hold over further frames with nothing renewing it.
    w.Frame(3);
    EXPECT_EQ(sign.color, kPureGreen);
}

// An elevator sign shows the scene's own colours; one whose "green" is not
// exactly pure green never counts as on for the elevator watching it.
TEST_F(LevelTest, ElevatorSignsCountOnlyWithPureGreen) {
    struct Case {
        Color green;
        bool moves;
    };
    // In the last two cases the signs do turn to their own green, but it differs from pure green,
    // by 0.1 in red and blue or by an alpha of 0.5, so the elevator must stay still.
    for (Case c :
         {Case{kPureGreen, true}, Case{{0.1f, 1, 0.1f, 1}, false}, Case{{0, 1, 0, 0.5f}, false}}) {
        Sprite& button = SpriteObject("button");
        std::vector<Ref<Sprite>> signs;
        for (int i = 0; i < 2; ++i) {
            Sprite& s = SpriteObject("sign");
            auto& e = w.Add<SignElevator>(s.gameObject());
            e.otherButton = Ref<Sprite>(&button);
            // This is not pure red either: the signs show whatever the scene gives them.
            e.red = {0.8f, 0.1f, 0.1f, 1};
            e.green = c.green;
            signs.emplace_back(&s);
        }
        GameObject& lift = w.Object("lift");
        Animator& anim = w.Add<Animator>(lift);
        anim.controller = "Elevator";
        w.Add<Chapter1Page3Elevator>(lift).signs = signs;

        w.Frame();
        EXPECT_EQ(signs[0]->color, (Color{0.8f, 0.1f, 0.1f, 1}));
        EXPECT_FALSE(anim.GetBool("move"));
        button.color = kPureGreen;
        w.Frame();
        w.Frame();  // the elevator may tick before the signs
        // The sign's look and its effect are checked apart: it shows its green in all three cases,
        // even where the elevator does not move.
        EXPECT_EQ(signs[1]->color, c.green);
        EXPECT_EQ(anim.GetBool("move"), c.moves);
        button.color = kPureRed;
        w.Frame(2);
        EXPECT_FALSE(anim.GetBool("move"));
        lift.SetActive(false);
    }
}

TEST_F(LevelTest, GreenWatcherStopsThePlayerAndHidesTheControls) {
    Player& hero = Hero();
    Sprite& watched = SpriteObject("watched");
    auto& u = w.Add<UnactivateCanvasWhenGreen>(watched.gameObject());
    Ref<GameObject> left(&w.Object("left")), right(&w.Object("right"));
    u.canvasControllers = {left, right};
    // Until the sprite is pure green the controls stay shown and the player can move.
    w.Frame(2);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_GT(hero.speed, 0);

    watched.color = kPureGreen;  // whoever sets it
    w.Frame();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(hero.speed, 0);
    EXPECT_EQ(hero.jumpSpeed, 0);
    watched.color = kPureRed;
    w.Frame();
    EXPECT_FALSE(left->activeSelf());  // no way back
}

// The elevator template's platform carries the character while both signs
// are green, and lets go of it when it jumps off.
TEST_F(LevelTest, ElevatorCarriesAndReleasesTheCharacter) {
    GameObject& sfx = w.Object("sfx");
    w.Add<GameplaySFX>(sfx).clips = {ClipRef{"elevator"}};

    Sprite& s0 = SpriteObject("sign0");
    Sprite& s1 = SpriteObject("sign1");
    GameObject& anchor = w.Object("elevator");
    // The platform hangs under a still anchor and is the part that moves, so the hero has to
    // become a child of the platform, not of the anchor.
    GameObject& platform = w.Object("platform", &anchor);
    w.Add<RigidBody>(platform).SetBodyType(BodyType::Kinematic);
    w.Add<BoxCollider>(platform).size = {2.4f, 0.3f};
    w.Add<Animator>(platform).controller = "Elevator";
    w.Add<Chapter1Page3Elevator>(platform).signs = {Ref<Sprite>(&s0), Ref<Sprite>(&s1)};

    GameObject& hero = w.Object("hero");
    hero.tag = "Player";
    // Starts above the platform and drops onto it. At rest its centre is 0.65 up: half the
    // platform's 0.3 plus half the hero's 1.0.
    hero.transform().SetPosition({0.3f, 1.5f, 0});
    RigidBody& body = w.Add<RigidBody>(hero);
    body.SetFixedRotation(true);
    w.Add<BoxCollider>(hero).size = {0.8f, 1.0f};

    w.Seconds(1);
    // Being the platform's child is what makes the hero travel along with it.
    ASSERT_EQ(hero.parent(), &platform);
    EXPECT_NEAR(hero.transform().position().y, 0.65f, 0.05f);
    EXPECT_FLOAT_EQ(platform.transform().position().y, 0);  // signs off: it stays

    s0.color = kPureGreen;
    s1.color = kPureGreen;
    w.Seconds(2);
    float top = platform.transform().position().y;
    EXPECT_GT(top, 2.0f);
    EXPECT_EQ(hero.parent(), &platform);
    // The hero must rise with the platform, keeping the same 0.65 above it and its place along x.
    EXPECT_NEAR(hero.transform().position().y, top + 0.65f, 0.05f);
    EXPECT_NEAR(hero.transform().position().x, 0.3f, 0.01f);
    int plays = 0;
    for (const AudioEvent& e : w.world().System<AudioSystem>().events())
        plays += e.kind == AudioEvent::Kind::Play && e.clip == "elevator";
    EXPECT_EQ(plays, 1);  // the ride's PlaySFX event

    s1.color = kPureRed;  // one sign off: the elevator stops where it is
    // The stop is given two frames to take effect before the height is measured; the half second
    // after that must not change it.
    w.Frame(2);
    float stopped = platform.transform().position().y;
    w.Seconds(0.5f);
    EXPECT_FLOAT_EQ(platform.transform().position().y, stopped);

    // At 4 sideways for 0.15 s the hero covers about 0.6, from x = 0.3 to 0.9. That is still above
    // the platform, which reaches 1.2 to each side, so it is the jump that must free it and not
    // the edge.
    body.SetVelocity({4, 7});  // jump off sideways
    w.Seconds(0.15f);
    EXPECT_EQ(hero.parent(), nullptr);
    // Riding height is 0.65 above the platform, so more than 0.8 shows that the hero really left
    // it.
    EXPECT_GT(hero.transform().position().y, stopped + 0.8f);
}

}  // namespace
}  // namespace glowwood
