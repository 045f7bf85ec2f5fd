/*
 * Drives the UI as a player would: sends finger and key events to a test world, runs frames, and
 * compares what the buttons recorded or where the layout put things. The fixture's buttons call
 * operations of one Pad by name, so the order of its calls shows the order of press, release and
 * click. A frame is run once the objects are made, so that they have a place on the screen before
 * input is aimed at them. Screen size and safe insets are set through the static Input and outlive
 * a test, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DragHandler.h"
#include "platform/render/Image.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UISystem.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// Keeps the calls it gets, in order. Bindings reach it through the operation names given in
// Describe, so those must match the ones that Button() writes.
class Pad : public Behaviour {
public:
    std::vector<std::string> calls;
    void Down(std::string which) { calls.push_back(which + " down"); }
    void Up(std::string which) { calls.push_back(which + " up"); }
    void Click() { calls.push_back("click"); }
    static void Describe(Schema<Pad>& s) {
        s.op("Down", &Pad::Down).op("Up", &Pad::Up).op("Click", &Pad::Click);
    }
};

// Records the drag calls and moves its object on each OnDrag, so a test can check both the order
// of calls and the place the layout accepts afterwards.
class Dragged : public Behaviour, public DragHandler {
public:
    std::vector<std::string> calls;
    void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(const PointerEventData& d) override {
        calls.push_back("drag");
        // Follow the finger through the camera, as the layout editor does.
        glm::vec3 w = Camera::main()->ScreenToWorldPoint({d.position, 0});
        // Sets the world position with z at 0, whatever depth the conversion gave.
        transform().SetPosition({w.x, w.y, 0});
    }
    void OnEndDrag(const PointerEventData&) override { calls.push_back("end"); }
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test, but the registry is shared by the whole process, so the type
        // is added once.
        static bool registered = false;
        if (!registered) Registry::Global().add<Pad>("TestPad");
        registered = true;
        Input::SetScreenSize({1280, 720});
        GameObject& cam = w.Object("camera");
        cam.AddComponent<Camera>().size = 5;
        cam.transform().SetPosition({30, 4, -10});  // the canvas follows the camera
        // The Pad sits on an object outside the canvas, so hiding a button or a panel leaves the
        // recorder working.
        pad = &w.Add<Pad>(w.Object("pad"));
        canvas = &w.Object("canvas");
        canvas->AddComponent<Canvas>();
    }
    // Makes a button 200 units square with its middle at the given point: at {150, 150} it covers
    // 50 to 250 both ways. It goes under the canvas unless a parent is given, and then the point
    // counts from that parent's bottom-left corner. Press and release pass "which" to the Pad; a
    // click passes nothing, so "click" alone does not tell which button it came from.
    UIButton& Button(const std::string& name, glm::vec2 at, const std::string& which,
                     GameObject* parent = nullptr) {
        GameObject& o = w.Object(name, parent ? parent : canvas);
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0, 0};  // bottom-left corner of the screen
        r.anchoredPosition = at;
        r.sizeDelta = {200, 200};
        o.AddComponent<Image>();
        auto& b = o.AddComponent<UIButton>();
        b.onPress.push_back(OpBinding{Ref<GameObject>(&pad->gameObject()), "TestPad", "Down", which});
        b.onRelease.push_back(OpBinding{Ref<GameObject>(&pad->gameObject()), "TestPad", "Up", which});
        b.onClick.push_back(OpBinding{Ref<GameObject>(&pad->gameObject()), "TestPad", "Click", {}});
        return b;
    }
    // Canvas units are 720/1080 of a pixel on a 1280x720 screen.
    static glm::vec2 Px(glm::vec2 canvas) { return canvas * (720.0f / 1080.0f); }

    // The world owns the objects; the two pointers below are borrowed from it.
    TestWorld w;
    Pad* pad = nullptr;
    GameObject* canvas = nullptr;
};

// Each finger keeps the button it pressed: lifting finger 0 must release the left button while
// finger 1 still holds the right one.
TEST_F(UITest, TwoFingersHoldTwoButtonsAndReleaseOne) {
    Button("left", {150, 150}, "left");
    Button("right", {400, 150}, "right");
    w.Frame();
    w.Send(InputEvent::Down(0, Px({150, 150})));
    w.Send(InputEvent::Down(1, Px({400, 160})));
    w.Frame();
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"left down", "right down"}));
    w.Send(InputEvent::Up(0, Px({150, 150})));
    w.Frame();
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"left down", "right down", "left up", "click"}));
    // Sliding off before lifting releases without a click.
    w.Send(InputEvent::Move(1, Px({900, 900})));
    // The release still goes to the button this finger went down on. A click would be recorded
    // after it, so "right up" as the last call shows there was none.
    w.Send(InputEvent::Up(1, Px({900, 900})));
    w.Frame();
    EXPECT_EQ(pad->calls.back(), "right up");
    // A finger on empty screen presses nothing.
    pad->calls.clear();
    w.Send(InputEvent::Down(2, Px({1500, 700})));
    w.Frame();
    EXPECT_TRUE(pad->calls.empty());
}

TEST_F(UITest, KeysPressTheirButtonsAndHiddenButtonsTakeNothing) {
    UIButton& jump = Button("jump", {1700, 150}, "jump");
    jump.keys = {"Space", "PadA"};
    w.Frame();
    w.Send(InputEvent::KeyDown("Space"));
    w.Frame();
    // Letting go of the key clicks as well, just as lifting a finger on the button does.
    w.Send(InputEvent::KeyUp("Space"));
    w.Frame();
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"jump down", "jump up", "click"}));
    pad->calls.clear();
    jump.gameObject().SetActive(false);
    w.Send(InputEvent::KeyDown("PadA"));
    w.Send(InputEvent::Down(0, Px({1700, 150})));
    w.Frame();
    EXPECT_TRUE(pad->calls.empty());
}

// A key presses a button only where a finger could: not under a lock or a
// pop-up that takes fingers, and again once the cover goes.
TEST_F(UITest, KeysPressNoButtonThatSomethingCovers) {
    UIButton& page = Button("page", {300, 300}, "page");
    page.keys = {"2"};
    // The lock has the same place and size as the page button and is added to the canvas after it,
    // so it lies on top.
    GameObject& lock = w.Object("lock", canvas);
    auto& r = lock.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = {300, 300};
    r.sizeDelta = {200, 200};
    Image& cover = lock.AddComponent<Image>();
    struct Case {
        const char* what;
        bool coverShown;
        bool takesFingers;
        bool pressed;
    };
    for (const Case& c : {Case{"locked", true, true, false},
                          Case{"a picture that lets fingers through", true, false, true},
                          Case{"unlocked", false, true, true}}) {
        pad->calls.clear();
        // Both settings are written for each case, so none depends on the case before, and a frame
        // runs with them ahead of the key.
        lock.SetActive(c.coverShown);
        cover.raycastTarget = c.takesFingers;
        w.Frame();
        w.Send(InputEvent::KeyDown("2"));
        w.Frame();
        w.Send(InputEvent::KeyUp("2"));
        w.Frame();
        EXPECT_EQ(!pad->calls.empty(), c.pressed) << c.what;
    }
}

// The layout must take the local position as the newer value and copy it into anchoredPosition. If
// it applied the scene's value instead, the object would end up at (300, 200).
TEST_F(UITest, APlaceSetInCodeBeforeTheFirstLayoutWinsOverTheScenes) {
    GameObject& o = w.Object("copy", canvas);
    auto& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = {300, 200};
    w.world().RunPending();               // created with the scene's anchored position
    o.transform().SetLocalPosition({-50, 40, 0});  // a stored place restored on start
    w.Frame();
    EXPECT_EQ(glm::vec2(o.transform().localPosition()), glm::vec2(-50, 40));
    EXPECT_EQ(r.anchoredPosition, glm::vec2(-50, 40));
}

// The layout leaves a rectangle alone while nothing it reads changed: each
// change here must still move the item (anchored 50 units in from the top-right
// corner of a 600 x 400 panel stretched over the middle of the screen) in the
// very next frame.
TEST_F(UITest, EveryChangeALayoutReadsMovesTheItemInTheNextFrame) {
    struct Scene {
        GameObject* panel;
        RectTransform* panelRect;
        GameObject* item;
        RectTransform* itemRect;
    };
    auto rect = [&](GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                    glm::vec2 at) -> RectTransform& {
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.sizeDelta = size;
        r.anchoredPosition = at;
        return r;
    };
    struct Case {
        const char* what;
        std::function<GameObject*(Scene&)> change;  // returns the object to look at
        glm::vec2 local;                            // its local position after a frame
    };
    // The panel's origin is its middle, so its top-right corner is at (300, 200) and the item, 50
    // units in, at (250, 150). Most of the expected places below come from moving that corner or
    // the item's offset from it.
    const Case cases[] = {
        {"nothing changes", [](Scene& s) { return s.item; }, {250, 150}},
        {"the panel grows",
         [](Scene& s) {
             // The panel is now 800 wide: its corner moves to x 400 and the item to 350.
             s.panelRect->sizeDelta.x += 200;
             return s.item;
         },
         {350, 150}},
        {"the item's anchored position",
         [](Scene& s) {
             s.itemRect->anchoredPosition = {-100, -50};
             return s.item;
         },
         {200, 150}},
        {"the item's anchors",
         [](Scene& s) {
             // The offset of (-50, -50) now counts from the bottom-left corner at (-300, -200).
             s.itemRect->anchorMin = s.itemRect->anchorMax = {0, 0};
             return s.item;
         },
         {-350, -250}},
        {"the panel's pivot",
         [](Scene& s) {
             // Local places count from the pivot: with it at the bottom-left, the top-right corner
             // is at (600, 400).
             s.panelRect->pivot = {0, 0};
             return s.item;
         },
         {550, 350}},
        {"code moves the item",
         [](Scene& s) {
             s.item->transform().SetLocalPosition({10, 20, 0});
             return s.item;
         },
         {10, 20}},
        {"a wider screen",
         [](Scene& s) {
             // 1600 pixels are 2400 canvas units at this height, so the panel is 2400 - 1320 =
             // 1080 wide and its corner is at x 540.
             Input::SetScreenSize({1600, 720});
             return s.item;
         },
         {490, 150}},
        {"the safe area narrows",
         [](Scene& s) {
             // Half of 462 x 352 puts the corner at (231, 176), and 50 in from there is (181,
             // 126).
             s.panelRect->safeArea = true;
             // 60 pixels are 90 canvas units, besides the margin of 24 all
             // round: the panel is 462 x 352.
             Input::SetSafeInsets({0, 0, 60, 0});
             return s.item;
         },
         {181, 126}},
        {"a new item in the panel",
         [&](Scene& s) {
             // Nothing about the panel changes here, so the item has to be laid out for being new,
             // not because its parent changed.
             GameObject& o = w.Object("new", s.panel);
             rect(o, {1, 1}, {1, 1}, {100, 100}, {-50, -50});
             return &o;
         },
         {250, 150}},
        {"the item moves to another panel, which then grows",
         [&](Scene& s) {
             GameObject& other = w.Object("other", canvas);
             auto& r = rect(other, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
             s.item->SetParent(&other, false);  // keeps its place, now in the other
             w.Frame();
             // The other panel's corner was at (100, 50), so the item's kept place of (250, 150)
             // became an offset of (150, 100) from it in the frame above. Growing by 100 moves the
             // corner to x 150 and the item to 300.
             r.sizeDelta.x += 100;
             return s.item;
         },
         {300, 150}},
        {"a rectangle on a plain object in between",
         [&](Scene& s) {
             GameObject& between = w.Object("between", s.panel);
             between.transform().SetLocalPosition({100, 0, 0});
             GameObject& inner = w.Object("inner", &between);
             rect(inner, {1, 1}, {1, 1}, {100, 100}, {-50, -50});
             w.Frame();  // the panel's rectangle passes on, moved into its space
             // Seen from the object in between, which is 100 to the right, the panel's corner is
             // at (200, 200); 50 in from there is (150, 150).
             const glm::vec3 plain = inner.transform().localPosition();
             EXPECT_NEAR(plain.x, 150, 1e-3);
             EXPECT_NEAR(plain.y, 150, 1e-3);
             // The object in between stays at (100, 0) but is now the rectangle its child reads.
             // Its own corner is at (100, 50), which puts the child at (50, 0).
             rect(between, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 0});
             return &inner;
         },
         {50, 0}},
    };
    for (const Case& c : cases) {
        // The cases change the global screen and insets, so each one starts by setting them back.
        Input::SetScreenSize({1280, 720});
        Input::SetSafeInsets({0, 0, 0, 0});
        Scene s;
        s.panel = &w.Object("panel", canvas);
        // 1920 x 1080 canvas units less 1320 x 680: 600 x 400 in the middle.
        s.panelRect = &rect(*s.panel, {0, 0}, {1, 1}, {-1320, -680}, {0, 0});
        s.item = &w.Object("item", s.panel);
        s.itemRect = &rect(*s.item, {1, 1}, {1, 1}, {100, 100}, {-50, -50});
        w.Frame();
        ASSERT_EQ(glm::vec2(s.item->transform().localPosition()), glm::vec2(250, 150)) << c.what;
        GameObject* look = c.change(s);
        w.Frame();
        const glm::vec3 at = look->transform().localPosition();
        EXPECT_NEAR(at.x, c.local.x, 1e-3) << c.what;
        EXPECT_NEAR(at.y, c.local.y, 1e-3) << c.what;
        w.world().Destroy(*s.panel);
        // The other panel is a sibling, so destroying the first panel does not take it along.
        if (GameObject* other = w.world().Find("other")) w.world().Destroy(*other);
        w.Frame();
    }
    Input::SetScreenSize({1280, 720});
    // SetUp sets the screen size again but not the insets, so insets left here would narrow safe
    // areas in later tests.
    Input::SetSafeInsets({0, 0, 0, 0});
}

// The panel has no button or handler: its Image alone, added after the button and so above it, is
// enough to stop the touch.
TEST_F(UITest, TopmostImageTakesTheTouch) {
    Button("under", {150, 150}, "under");
    GameObject& panel = w.Object("panel", canvas);
    auto& r = panel.AddComponent<RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};  // stretched over the whole screen
    panel.AddComponent<Image>();
    w.Frame();
    w.Send(InputEvent::Down(0, Px({150, 150})));
    w.Frame();
    EXPECT_TRUE(pad->calls.empty());
}

TEST_F(UITest, DragFollowsTheFingerThroughTheCameraAndAnchorsFollowTheScreen) {
    GameObject& copy = w.Object("copy", canvas);
    auto& r = copy.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {1, 0};  // bottom-right corner
    r.anchoredPosition = {-150, 150};
    copy.AddComponent<Image>();
    auto& d = copy.AddComponent<Dragged>();
    w.Frame();
    glm::vec2 lo, hi;
    r.ScreenRect(lo, hi);
    // 150 units are 100 pixels, so the middle is at x 1180, where the finger goes down below.
    EXPECT_NEAR((lo.x + hi.x) / 2, 1280 - 100, 0.5);

    w.Send(InputEvent::Down(0, {1180, 100}));
    // Down and move arrive in the same frame and still give both a begin and a drag; the lift then
    // brings the end without another drag.
    w.Send(InputEvent::Move(0, {640, 360}));
    w.Frame();
    w.Send(InputEvent::Up(0, {640, 360}));
    w.Frame();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"begin", "drag", "end"}));
    // Dropped at the screen's centre: its local place is the canvas centre.
    EXPECT_NEAR(copy.transform().localPosition().x, 0, 1e-3);
    EXPECT_NEAR(copy.transform().localPosition().y, 0, 1e-3);
    // The layout has run since the drag and must have kept the dropped place, not pulled the
    // element back to its old anchored position.
    r.ScreenRect(lo, hi);
    EXPECT_NEAR((lo.x + hi.x) / 2, 640, 0.5);

    // A wider screen keeps a corner-anchored element at its corner.
    GameObject& corner = w.Object("corner", canvas);
    auto& cr = corner.AddComponent<RectTransform>();
    cr.anchorMin = cr.anchorMax = {1, 1};
    cr.anchoredPosition = {-100, -100};
    w.Frame();
    Input::SetScreenSize({1600, 720});
    w.Frame();
    cr.ScreenRect(lo, hi);
    EXPECT_NEAR((lo.x + hi.x) / 2, 1600 - Px({100, 0}).x, 0.5);
    Input::SetScreenSize({1280, 720});
}

// A panel over the whole screen with an OK and a Close button.
struct Panel {
    GameObject* object;
    ModalPanel* modal;
};

TEST_F(UITest, AnOpenPanelTakesEveryTouchAndKeyAndBackClicksItsClose) {
    Button("behind", {150, 150}, "behind").keys = {"X"};
    GameObject& panel = w.Object("panel", canvas);
    auto& r = panel.AddComponent<RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    panel.AddComponent<Image>();
    auto& modal = panel.AddComponent<ModalPanel>();
    // The panel fills the screen, so its children use the same coordinates as buttons placed
    // straight on the canvas.
    Button("ok", {900, 500}, "ok", &panel);
    // The close button has no keys of its own; Escape and PadB reach it through this reference.
    modal.back = Ref<UIButton>(&Button("close", {1300, 500}, "close", &panel));
    panel.SetActive(false);
    w.Frame();

    struct Step {
        bool open;
        InputEvent down, up;
        std::vector<std::string> calls;
    };
    const std::vector<Step> steps = {
        {false,
         InputEvent::Down(0, Px({150, 150})),
         InputEvent::Up(0, Px({150, 150})),
         {"behind down", "behind up", "click"}},
        {false,
         InputEvent::KeyDown("X"),
         InputEvent::KeyUp("X"),
         {"behind down", "behind up", "click"}},
        // Open: the button behind answers to nothing, the panel's own do.
        {true, InputEvent::Down(0, Px({150, 150})), InputEvent::Up(0, Px({150, 150})), {}},
        {true, InputEvent::KeyDown("X"), InputEvent::KeyUp("X"), {}},
        {true,
         InputEvent::Down(0, Px({900, 500})),
         InputEvent::Up(0, Px({900, 500})),
         {"ok down", "ok up", "click"}},
        {true,
         InputEvent::KeyDown("Escape"),
         InputEvent::KeyUp("Escape"),
         {"close down", "close up", "click"}},
        {true,
         InputEvent::KeyDown("PadB"),
         InputEvent::KeyUp("PadB"),
         {"close down", "close up", "click"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // No frame runs between opening the panel and the input, so it has to take touches and
        // keys in the first frame it is open.
        panel.SetActive(steps[i].open);
        pad->calls.clear();
        w.Send(steps[i].down);
        w.Frame();
        // The back key the panel used is not seen by the rest of the frame.
        if (steps[i].down.key == "Escape") {
            EXPECT_FALSE(Input::GetKeyDown("Escape"));
        }
        w.Send(steps[i].up);
        w.Frame();
        EXPECT_EQ(pad->calls, steps[i].calls);
    }
}

TEST_F(UITest, TheFocusMovesWithTheArrowsAndReturnPressesTheFocusedButton) {
    // Three buttons stand in a row with one under the middle. The walk button, low and further
    // right, must not be chosen by an arrow.
    Button("a", {300, 500}, "a");
    Button("b", {700, 500}, "b").keys = {"Return"};  // the focus starts here
    Button("c", {1100, 500}, "c");
    Button("below", {700, 150}, "below");
    UIButton& walk = Button("walk", {1500, 150}, "walk");
    walk.focusable = false;  // a control of play
    walk.keys = {"Left"};
    w.Frame();
    UISystem& ui = w.world().System<UISystem>();

    struct Step {
        const char* key;
        const char* focused;  // after the key
    };
    // The second Right finds nothing to focus beyond c and stays there. PadRight leaves the focus
    // alone too, though b lies to the right of a.
    for (const Step& s :
         {Step{"Right", "c"}, Step{"Right", "c"}, Step{"Left", "b"}, Step{"Down", "below"},
          Step{"Up", "b"}, Step{"Left", "a"}, Step{"PadRight", "a"}}) {
        SCOPED_TRACE(s.key);
        w.Send(InputEvent::KeyDown(s.key));
        w.Send(InputEvent::KeyUp(s.key));
        w.Frame();
        ASSERT_NE(ui.Focused(), nullptr);
        EXPECT_EQ(ui.Focused()->gameObject().name, s.focused);
    }
    // The arrows moved the focus and pressed nothing, not even the control
    // bound to Left.
    EXPECT_TRUE(pad->calls.empty());
    // Return is bound to b, but the focus is on a, so a gets the press and b must not.
    w.Send(InputEvent::KeyDown("Return"));
    w.Frame();
    w.Send(InputEvent::KeyUp("Return"));
    w.Frame();
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"a down", "a up", "click"}));

    // With nothing to focus, the arrows are the game's keys again.
    for (const char* n : {"a", "b", "c", "below"}) w.world().Find(n)->SetActive(false);
    pad->calls.clear();
    // The one button left active cannot take the focus, so Left reaches its binding. No key up is
    // sent, hence the single call.
    w.Send(InputEvent::KeyDown("Left"));
    w.Frame();
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_EQ(pad->calls, (std::vector<std::string>{"walk down"}));
}

TEST_F(UITest, AnyKeyButtonsTakeLettersButNotTheBackKey) {
    Button("tap", {150, 150}, "tap").anyKey = true;
    // Kept out of the focus, so that a press here comes from anyKey and not from being the focused
    // button.
    w.world().Find("tap")->GetComponent<UIButton>()->focusable = false;
    w.Frame();
    for (const char* key : {"K", "Space", "PadX", "Escape", "PadBack"}) {
        SCOPED_TRACE(key);
        pad->calls.clear();
        w.Send(InputEvent::KeyDown(key));
        w.Frame();
        w.Send(InputEvent::KeyUp(key));
        w.Frame();
        const bool back = std::string(key) == "Escape" || std::string(key) == "PadBack";
        // The three calls are down, up and click; a back key must give none of them.
        EXPECT_EQ(pad->calls.size(), back ? 0u : 3u);
    }
}

}  // namespace
}  // namespace glowwood
