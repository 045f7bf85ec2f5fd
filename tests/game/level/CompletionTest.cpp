/*
 * Drives a pressure button and the behaviours that complete a page, first one at a time and then
 * together under real physics. A button shows its state through its sprite's colour and height,
 * and the completion behaviours read only those sprites, so many tests set colours by hand instead
 * of pressing anything. Completion shows up in three places: the canvases, the store entry of the
 * page and the character's speeds. The last test closes the loop, with falling bodies pressing
 * buttons spawned from the template.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LevelTestKit.h"
#include "game/level/Button.h"
#include "game/level/CompleteLevelOneButton.h"
#include "game/level/CompleteLevelThreeButtons.h"
#include "game/level/CompleteLevelTwoButton.h"
#include "game/level/LCChapter5Page1.h"
#include "game/progress/Keys.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneLibrary.h"
#include "BuildPaths.h"

namespace glowwood {
namespace {

using leveltest::Canvases;
using leveltest::LevelTest;

// A near miss for kPureGreen: a behaviour that compared with a tolerance, or just looked for a
// mostly green colour, would fail the cases using it.
constexpr Color kTintedGreen{0, 0.9f, 0, 1};

class ButtonTest : public LevelTest {
protected:
    // Grey is neither the held nor the released colour, so a button that was never pressed can be
    // told from one that was let go.
    ButtonTest() : sprite(SpriteObject("button", {0.5f, 0.5f, 0.5f, 1})) {
        sprite.transform().SetPosition({3, -4.4f, 0.5f});
        button.up = -4.4f;
        button.down = -4.6f;
        w.Frame();
    }
    // Colour and height must both match, and the height is compared exactly, so the button has to
    // land on `down` itself and not merely move towards it.
    bool Held() const {
        return sprite.color == kPureGreen && sprite.transform().position().y == button.down;
    }
    bool Released() const {
        return sprite.color == kPureRed && sprite.transform().position().y == button.up;
    }

    // The sprite must stay declared before the button: members are built in declaration order, and
    // the button is added to the sprite's object.
    Sprite& sprite;
    Button& button = w.Add<Button>(sprite.gameObject());
};

TEST_F(ButtonTest, OnlyTheCharacterAndBoxesPressIt) {
    struct Case {
        const char* tag;
        bool presses;
    };
    for (Case c : {Case{"Player", true}, Case{"Box", true}, Case{"Enemy", false},
                   Case{"Pet", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        // A pressing case ends with the button red and up, so each round restores the grey and the
        // height. Without this, "Enemy" would start from the red left by "Box" and its
        // unchanged-colour check would fail.
        sprite.color = {0.5f, 0.5f, 0.5f, 1};
        sprite.transform().SetPosition({3, -4.4f, 0.5f});
        Collider& other = Toucher(c.tag);
        button.OnTriggerEnter(other);
        EXPECT_EQ(Held(), c.presses);
        button.OnTriggerLeave(other);
        if (c.presses) {
            EXPECT_TRUE(Released());
        } else {
            // Ignored both ways: the scene's colour stays.
            EXPECT_EQ(sprite.color, (Color{0.5f, 0.5f, 0.5f, 1}));
        }
        // Only the height changes; x and z stay.
        EXPECT_EQ(sprite.transform().position().x, 3);
        EXPECT_EQ(sprite.transform().position().z, 0.5f);
    }
}

// Two pressers overlap, and the first to leave releases the button although the other is still on
// it. The next stay contact of the remaining one presses it again, which makes the release
// temporary.
TEST_F(ButtonTest, OnePresserLeavingReleasesItUntilTheOtherStays) {
    Collider& box = Toucher("Box");
    Collider& hero = Toucher("Player");
    button.OnTriggerEnter(box);
    button.OnTriggerEnter(hero);
    button.OnTriggerLeave(box);
    EXPECT_TRUE(Released());  // no count of pressers
    button.OnTriggerStay(hero);
    EXPECT_TRUE(Held());
}

// The completion behaviours' conditions: exact green only, the first n buttons
// at the same moment, further entries ignored.
TEST_F(LevelTest, CompletionNeedsItsFirstButtonsExactlyGreenTogether) {
    using Colors = std::vector<Color>;
    // `needed` picks the behaviour under test, and `buttons` may hold more entries than that. For
    // example {2, {G, G, R}} completes because the red third entry is not looked at, while {3, {G,
    // G, R}} does not.
    struct Case {
        int needed;
        Colors buttons;
        bool completes;
    };
    const Color G = kPureGreen, R = kPureRed;
    const std::vector<Case> cases = {
        {1, {G}, true},        {1, {kTintedGreen}, false}, {1, {R}, false},
        {2, {G, R}, false},    {2, {R, G}, false},         {2, {G, kTintedGreen}, false},
        {2, {G, G}, true},     {2, {G, G, R}, true},       {3, {G, G, R}, false},
        {3, {R, G, G}, false}, {3, {G, G, G}, true},       {3, {G, G, G, R}, true},
    };
    // Numbers the cases and also names their pages. All cases write to one store, so a shared page
    // would let the "true" of an earlier case show up in a later one that must not complete.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        Canvases canvases(w);
        std::vector<Ref<Sprite>> sprites;
        for (Color col : c.buttons) sprites.emplace_back(&SpriteObject("b", col));
        GameObject& o = w.Object("completion");
        std::string page = std::to_string(n++);
        // A generic lambda, because the behaviours are separate types that are filled through the
        // same member names.
        auto setUp = [&](auto& b) {
            b.chapter = "1";
            b.page = page;
            canvases.AssignTo(b);
        };
        if (c.needed == 1) {
            auto& b = w.Add<CompleteLevelOneButton>(o);
            setUp(b);
            // The one-button behaviour takes a single reference, where the other two take the
            // whole list.
            b.button = sprites[0];
        } else if (c.needed == 2) {
            auto& b = w.Add<CompleteLevelTwoButton>(o);
            setUp(b);
            b.buttons = sprites;
        } else {
            auto& b = w.Add<CompleteLevelThreeButtons>(o);
            setUp(b);
            b.buttons = sprites;
        }
        w.Frame();
        EXPECT_EQ(canvases.Completed(), c.completes);
        EXPECT_EQ(canvases.Untouched(), !c.completes);
        EXPECT_EQ(w.store().GetString(keys::PageKey("1", page)), c.completes ? "true" : "");
        // Takes this case's behaviour out of play before the next case runs its frames in the same
        // world.
        o.SetActive(false);
    }
}

TEST_F(LevelTest, CompletionHidesEverythingStopsThePlayerAndRepeatsHarmlessly) {
    Player& hero = Hero();
    Canvases canvases(w);
    // Starts in the helper's default red, so just one of the two needed buttons is green during
    // the first frames.
    Sprite& b0 = SpriteObject("b0");
    Sprite& b1 = SpriteObject("b1", kPureGreen);
    auto& done = w.Add<CompleteLevelTwoButton>(w.Object("done"));
    done.chapter = "2";
    done.page = "3";
    done.buttons = {Ref<Sprite>(&b0), Ref<Sprite>(&b1)};
    canvases.AssignTo(done);
    w.Frame(3);
    ASSERT_TRUE(canvases.Untouched());
    // The speeds must start above zero, or finding them at zero after completion would prove
    // nothing.
    ASSERT_GT(hero.speed, 0);
    ASSERT_GT(hero.jumpSpeed, 0);

    b0.color = kPureGreen;  // the second turns green while the first is held
    w.Frame();
    EXPECT_TRUE(canvases.Completed());
    EXPECT_EQ(hero.speed, 0);
    EXPECT_EQ(hero.jumpSpeed, 0);
    EXPECT_EQ(w.store().GetString("chapter2page3"), "true");
    EXPECT_FALSE(w.store().Dirty());  // saved

    w.Frame(5);  // the steps run again on every frame: nothing changes
    EXPECT_TRUE(canvases.Completed());
    // One entry in total: the repeated frames rewrite the same page key and add no others.
    EXPECT_EQ(w.store().Size(), 1u);

    b0.color = kPureRed;  // releasing afterwards undoes nothing
    w.Frame();
    EXPECT_TRUE(canvases.Completed());
    EXPECT_EQ(w.store().GetString("chapter2page3"), "true");
}

TEST_F(LevelTest, EndAreaCompletesOnEveryEntryOfTheCharacter) {
    Canvases canvases(w);
    auto& area = w.Add<LCChapter5Page1>(w.Object("end"));
    area.chapter = "5";
    area.page = "1";
    canvases.AssignTo(area);
    w.Frame();

    area.OnTriggerEnter(Toucher("Pet"));
    area.OnTriggerEnter(Toucher("Box"));
    EXPECT_TRUE(canvases.Untouched());
    Collider& hero = Toucher("Player");
    area.OnTriggerEnter(hero);
    EXPECT_TRUE(canvases.Completed());
    EXPECT_EQ(w.store().GetString("chapter5page1"), "true");

    // Undoes one part of the completed state, so Completed() is false until the area hides the
    // controls again. The second entry therefore has to do real work to pass, even with no leave
    // in between.
    canvases.controller->SetActive(true);
    area.OnTriggerEnter(hero);
    EXPECT_TRUE(canvases.Completed());
}

// The pressure-button template as scenes use it, with real physics: boxes on
// all buttons but one and the character on the last complete the page.
TEST_F(LevelTest, BoxesAndCharacterOnTemplateButtonsCompleteThePage) {
    // The template is spawned from the game's own assets, so they must be in place before the
    // first Spawn.
    w.UseAssets(GLOWWOOD_ASSET_DIR);
    GameObject& ground = w.Object("ground");
    // The ground is 1 high and centred at -0.5, which puts its top at y 0, just under the raised
    // buttons at 0.1.
    ground.transform().SetPosition({0, -0.5f, 0});
    w.Add<BoxCollider>(ground).size = {80, 1};
    auto body = [&](const char* tag, float x) {
        GameObject& o = w.Object(tag);
        o.tag = tag;
        o.transform().SetPosition({x, 2, 0});
        // With rotation fixed, a body lands upright on its button instead of tipping off it.
        w.Add<RigidBody>(o).SetFixedRotation(true);
        w.Add<BoxCollider>(o).size = {0.9f, 0.9f};
    };

    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        // Both rounds share one world and the bodies of the first stay in it, so the rows are kept
        // apart: buttons at x -20 and -16, then at 10, 14 and 18.
        float x0 = count == 2 ? -20.0f : 10.0f;
        std::vector<Ref<Sprite>> sprites;
        for (int i = 0; i < count; ++i) {
            Ref<GameObject> b =
                w.world().Spawn(TemplateRef{"PressureButton"}, {x0 + 4.0f * i, 0.1f, 0});
            ASSERT_TRUE(b);
            EXPECT_EQ(b->tag, "Button");
            ASSERT_NE(b->GetComponent<Collider>(), nullptr);
            EXPECT_TRUE(b->GetComponent<Collider>()->isTrigger);
            ASSERT_NE(b->GetComponent<Button>(), nullptr);
            // Heights are world positions, so they have to match where this copy was spawned:
            // raised at 0.1, pressed at 0.
            b->GetComponent<Button>()->up = 0.1f;
            b->GetComponent<Button>()->down = 0.0f;
            sprites.emplace_back(b->GetComponent<Sprite>());
            ASSERT_TRUE(sprites.back());
            EXPECT_EQ(sprites.back()->color, kPureRed);
        }
        Canvases canvases(w);
        GameObject& o = w.Object("done");
        std::string page = std::to_string(count);
        if (count == 2) {
            auto& done = w.Add<CompleteLevelTwoButton>(o);
            done.chapter = "1";
            done.page = page;
            done.buttons = sprites;
            canvases.AssignTo(done);
        } else {
            auto& done = w.Add<CompleteLevelThreeButtons>(o);
            done.chapter = "1";
            done.page = page;
            done.buttons = sprites;
            canvases.AssignTo(done);
        }

        // Stops one short, leaving the last button free. With three buttons the boxes drop at x 10
        // and 14, and the character later takes 18.
        for (int i = 0; i + 1 < count; ++i) body("Box", x0 + 4.0f * i);
        // Time for the bodies to fall from y 2 and for their contacts to reach the buttons.
        w.Seconds(1);
        EXPECT_EQ(sprites[0]->color, kPureGreen);
        EXPECT_FLOAT_EQ(sprites[0]->transform().position().y, 0.0f);
        EXPECT_TRUE(canvases.Untouched());

        body("Player", x0 + 4.0f * (count - 1));
        w.Seconds(1);
        EXPECT_TRUE(canvases.Completed());
        EXPECT_EQ(w.store().GetString("chapter1page" + page), "true");
    }
}

}  // namespace
}  // namespace glowwood
