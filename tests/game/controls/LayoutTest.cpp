/*
 * Checks that a button's place agrees wherever it is held: in the editor's draggable copy, in the
 * live button and in the two stored floats. Drags go in as pointer events, and the drop writes the
 * store; loading the page again reads it back, which stands for a new start because the store
 * belongs to the test world and outlives the scene. Reset goes the other way, from the default
 * markers to the copies and the store, with the live buttons following a frame later.
 */
#include <gtest/gtest.h>

#include "game/controls/CostumizeCompleteLevel.h"
#include "game/controls/CostumizeController.h"
#include "game/controls/DefaultCostumize.h"
#include "game/controls/HandleCostumize.h"
#include "game/progress/Keys.h"
#include "platform/render/RectTransform.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// The on-screen controls as a page has them (anchored to the screen's lower
// corners) and the layout editor template driving them. A 1280x720 screen:
// a canvas unit is 2/3 of a pixel and the canvas centre is the screen centre.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280, 720});
        w.world().SetSceneSource(&scenes);
        // The page puts its buttons elsewhere than the template's defaults: jump is anchored 260
        // in and 160 up from the corner (960, -540), which is (700, -380) from the centre. A live
        // button found at its default place has therefore been moved by the editor. The buttons
        // are listed in the order left, right, jump, attack, swap, like the names in the reset
        // test.
        scenes.Add("Page", Json::parse(R"({"format": 1, "objects": [
            {"id": "camera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 5}]},
            {"id": "controls", "components": [{"type": "Canvas"}], "children": [
              {"id": "left", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "size": [200, 200], "anchoredPosition": [260, 160]}, {"type": "Image"}]},
              {"id": "right", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "size": [200, 200], "anchoredPosition": [490, 160]}, {"type": "Image"}]},
              {"id": "jump", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                 "size": [200, 200], "anchoredPosition": [-260, 160]}, {"type": "Image"}]},
              {"id": "attack", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                 "size": [200, 200], "anchoredPosition": [-490, 160]}, {"type": "Image"}]},
              {"id": "swap", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                 "size": [200, 200], "anchoredPosition": [-260, 390]}, {"type": "Image"}]}]},
            {"id": "editor", "template": "LayoutEditor", "set": {"HandleCostumizeSavePosition":
               {"controllerButtons": ["@left", "@right", "@jump", "@attack", "@swap"]}}}]})"));
        Load();
    }
    // Replaces the scene but not the store, so a second call acts as a restart with the saved
    // layout. The frame lets the live buttons take their places.
    void Load() {
        ASSERT_TRUE(w.world().LoadSceneNow("Page"));
        w.Frame();
    }
    GameObject& Find(const std::string& id) {
        GameObject* o = w.world().FindById(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    // The position the transform holds; OnScreen instead works from the rectangle the layout
    // produced, so the two together show that a move has reached the screen.
    glm::vec2 Local(const std::string& id) {
        return glm::vec2(Find(id).transform().localPosition());
    }
    // Where a rectangle's centre is on the screen, in canvas units from the centre.
    glm::vec2 OnScreen(const std::string& id) {
        glm::vec2 lo, hi;
        Find(id).GetComponent<RectTransform>()->ScreenRect(lo, hi);
        return ((lo + hi) * 0.5f - glm::vec2(640, 360)) * 1.5f;
    }
    // The inverse of OnScreen. The jump default (786, -366) becomes (524 + 640, -244 + 360) =
    // (1164, 116) in pixels.
    static glm::vec2 Px(glm::vec2 canvas) { return canvas / 1.5f + glm::vec2(640, 360); }
    void Open() {
        Find("editor").GetComponent<HandleCostumize>()->CostumizeBegan();
        w.Frame();
    }
    // The press must land on the copy, so callers pass its current place as `from`. The move is
    // split over two frames and the release gets its own, so the drag is under way before it ends.
    void Drag(int pointer, glm::vec2 from, glm::vec2 to) {
        w.Send(InputEvent::Down(pointer, Px(from)));
        w.Send(InputEvent::Move(pointer, Px((from + to) * 0.5f)));
        w.Frame();
        w.Send(InputEvent::Move(pointer, Px(to)));
        w.Frame();
        w.Send(InputEvent::Up(pointer, Px(to)));
        w.Frame();
    }

    // Declared before `w` because the world is given a pointer to it: members are destroyed in
    // reverse order, so the world goes first.
    InlineScenes scenes;
    TestWorld w;
};

// The template's default places sit in the corners of the safe area (24
// canvas units in from each edge on this 16:9 screen).
constexpr glm::vec2 kJumpDefault{786, -366};
// With the safe area's corner at (-936, -516), this is 150 in from the side and 140 up from the
// bottom.
constexpr glm::vec2 kLeftDefault{-786, -376};

TEST_F(LayoutTest, ADroppedCopyIsStoredAtOnceAndRestoredOnTheNextStart) {
    // The live buttons stand on the copies from the first frame on.
    EXPECT_EQ(Local("jump"), kJumpDefault);
    EXPECT_NEAR(OnScreen("jump").x, kJumpDefault.x, 0.01);
    Open();
    EXPECT_TRUE(HandleCostumize::costum);
    EXPECT_TRUE(Find("editor/Panel").activeSelf());
    // The mouse is pointer 0; fingers have their own numbers.
    for (int pointer : {0, 3}) {
        SCOPED_TRACE(pointer);
        // The second drag starts where the first one ended, so the finger's drop at (-200, 120) is
        // the one the reload below must bring back.
        glm::vec2 to = pointer == 0 ? glm::vec2(-360, 210) : glm::vec2(-200, 120);
        Drag(pointer, Local("editor/JumpCopy"), to);
        EXPECT_NEAR(w.store().GetFloat(keys::kJumpX), to.x, 0.01);
        EXPECT_NEAR(w.store().GetFloat(keys::kJumpY), to.y, 0.01);
        // A clean store means the drop was saved as well as set.
        EXPECT_FALSE(w.store().Dirty());
        EXPECT_NEAR(Local("jump").x, to.x, 0.01);
    }
    Find("editor").GetComponent<HandleCostumize>()->CostumizeExit();
    EXPECT_FALSE(HandleCostumize::costum);
    EXPECT_FALSE(Find("editor/Panel").activeSelf());

    Load();
    for (const char* id : {"editor/JumpCopy", "jump"}) {
        EXPECT_NEAR(Local(id).x, -200, 0.01) << id;
        EXPECT_NEAR(Local(id).y, 120, 0.01) << id;
    }
    EXPECT_NEAR(OnScreen("jump").x, -200, 0.01);
    EXPECT_NEAR(OnScreen("jump").y, 120, 0.01);
    // Moving one button leaves the others at their defaults.
    EXPECT_EQ(Local("left"), kLeftDefault);
}

TEST_F(LayoutTest, AZeroCoordinateMeansNotStored) {
    Open();
    // Dropped exactly on the vertical centre line: x is 0.
    Drag(0, Local("editor/JumpCopy"), {0, 250});
    // The premise of the test: the drop did write an exact 0, and y is 250, yet the reload falls
    // back to the default for both coordinates.
    ASSERT_EQ(w.store().GetFloat(keys::kJumpX), 0);
    Load();
    EXPECT_EQ(Local("editor/JumpCopy"), kJumpDefault);

    struct Case {
        float x, y;
        bool moved;
    };
    // One zero is enough to discard the pair, so {-360, 0} gives the whole default and not a mix.
    // The comparison has no tolerance: values as small as -0.5 and 0.001 still count as stored.
    for (const Case& c : {Case{0, 250, false}, Case{-360, 0, false}, Case{0, 0, false},
                          Case{-360, 250, true}, Case{-0.5f, 1e-3f, true}}) {
        w.store().SetFloat(keys::kJumpX, c.x);
        w.store().SetFloat(keys::kJumpY, c.y);
        Load();
        glm::vec2 want = c.moved ? glm::vec2(c.x, c.y) : kJumpDefault;
        // The copy (anchored to a corner) and the live button go through the
        // UI layout: equal within float rounding.
        EXPECT_NEAR(Local("editor/JumpCopy").x, want.x, 1e-3) << c.x << ", " << c.y;
        EXPECT_NEAR(Local("editor/JumpCopy").y, want.y, 1e-3) << c.x << ", " << c.y;
        EXPECT_NEAR(Local("jump").x, want.x, 1e-3) << c.x << ", " << c.y;
        EXPECT_NEAR(Local("jump").y, want.y, 1e-3) << c.x << ", " << c.y;
    }
}

TEST_F(LayoutTest, ResetMovesTheCopiesAtOnceAndTheButtonsByTheNextFrame) {
    const std::vector<std::string> names = {"Left", "Right", "Jump", "Attack", "Swap"};
    for (size_t i = 0; i < names.size(); ++i) {
        // Puts the copies at x 100, 150, 200, 250 and 300, all away from their markers, so that
        // the reset has something to move.
        w.store().SetFloat(keys::kLayoutKeys[i].x, 100.0f + 50 * i);
        w.store().SetFloat(keys::kLayoutKeys[i].y, 20);
    }
    Load();
    Open();
    ASSERT_EQ(Local("editor/LeftCopy"), glm::vec2(100, 20));
    // Clears the dirty flag, so that finding it set later can only come from the reset.
    w.store().Save();
    Find("editor").GetComponent<DefaultCostumize>()->ResetCostumize();
    // No frame has run since the reset: copies and stored values must already match the markers
    // exactly.
    for (size_t i = 0; i < names.size(); ++i) {
        glm::vec2 marker = Local("editor/" + names[i] + "Default");
        EXPECT_EQ(Local("editor/" + names[i] + "Copy"), marker) << names[i];
        EXPECT_EQ(w.store().GetFloat(keys::kLayoutKeys[i].x), marker.x);
        EXPECT_EQ(w.store().GetFloat(keys::kLayoutKeys[i].y), marker.y);
    }
    EXPECT_TRUE(w.store().Dirty());  // left for the next save
    w.Frame();
    EXPECT_EQ(Local("jump"), kJumpDefault);
    EXPECT_NEAR(OnScreen("jump").x, kJumpDefault.x, 0.01);
}

TEST_F(LayoutTest, ADropUnderAKeyThatIsNotALayoutKeyIsNotStored) {
    Open();
    auto* copy = Find("editor/JumpCopy").GetComponent<CostumizeController>();
    copy->Xname = "health";
    Drag(0, Local("editor/JumpCopy"), {100, 100});
    EXPECT_FALSE(w.store().HasKey("health"));
    // The y key was still a valid one, but a drop with one bad key stores neither coordinate.
    EXPECT_FALSE(w.store().HasKey(keys::kJumpY));
    EXPECT_TRUE(w.Logged("\"health\""));
}

TEST(CostumizeCompleteLevel, HidesTheObjectItSitsOn) {
    TestWorld w;
    GameObject& o = w.Object("controls");
    w.Add<CostumizeCompleteLevel>(o);
    w.Frame();
    // The call is static and names no object, so it works on the component that was set up in the
    // frame before.
    CostumizeCompleteLevel::CostumizeHidden();
    EXPECT_FALSE(o.activeSelf());
    w.world().Destroy(o);
    w.Frame();
    CostumizeCompleteLevel::CostumizeHidden();  // gone with its scene: nothing to hide
}

}  // namespace
}  // namespace glowwood
