#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "app/LayoutCheck.h"
#include "game/combat/Spike.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"
#include "platform/render/UIButton.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// A 1280x720 screen: a canvas unit is 2/3 of a pixel; the camera (size 5)
// shows 72 pixels per world unit around the origin.
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280, 720});
        GameObject& cam = w.Object("camera");
        cam.AddComponent<Camera>().size = 5;
        cam.transform().SetPosition({0, 0, -10});
        canvas = &w.Object("canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject& Rect(const std::string& name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = w.Object(name, canvas);
        auto& r = o.AddComponent<RectTransform>();
        r.anchoredPosition = at;  // from the screen's centre
        r.sizeDelta = size;
        return o;
    }
    UIButton& Button(const std::string& name, glm::vec2 at, bool control = false) {
        GameObject& o = Rect(name, at, {200, 200});
        o.AddComponent<Image>().color = {1, 1, 1, 0.5f};
        auto& b = o.AddComponent<UIButton>();
        b.focusable = !control;
        return b;
    }
    std::vector<std::string> Problems() {
        w.Frame();
        return LayoutProblems(w.world(), "Page");
    }

    TestWorld w;
    GameObject* canvas = nullptr;
};

TEST_F(LayoutCheckTest, ABalancedScreenHasNoProblems) {
    Button("a", {-300, 0});
    Button("b", {300, 0});
    GameObject& label = Rect("label", {0, 300}, {800, 120});
    label.AddComponent<Text>().text = "Settings";
    EXPECT_TRUE(Problems().empty());
}

TEST_F(LayoutCheckTest, NamesOverlappingButtonsATextTooBigAndAControlOverTheCharacter) {
    Button("a", {-50, 0});
    Button("b", {50, 0});
    GameObject& label = Rect("label", {0, 400}, {120, 60});
    Text& t = label.AddComponent<Text>();
    t.text = "Every page, item, pet and setting is forgotten";
    t.fontSize = 40;
    // The character stands where the jump control is (world (6, -3.5) is
    // pixel (1072, 612) from the top left; the control's centre is 1080, 620).
    GameObject& player = w.Object("Player");
    player.tag = "Player";
    player.transform().SetPosition({6, -3.5f, 0});
    player.AddComponent<Sprite>().size = {0.8f, 1.2f};
    Button("jump", {660, -420}, true);

    const std::vector<std::string> want = {
        "Page 1280x720: text \"label\" \"Every page, item, pet and setting is for...\" does not "
        "fit "
        "its 80x40 px box even at half size (the block is 66x102 px): make the box bigger or the "
        "words fewer",
        "Page 1280x720: buttons \"a\" and \"b\" overlap: move one of them",
        "Page 1280x720: the control \"jump\" covers the character \"Player\" at the start: move "
        "the control, or keep it out of the controls' band in the first screen",
    };
    EXPECT_EQ(Problems(), want);
}

// Buttons of two canvases shown together overlap as buttons of one do (the
// menu's Pets and Settings); a button past the screen's edge is named; while
// a panel is open only its buttons count.
TEST_F(LayoutCheckTest, NamesButtonsOfTwoCanvasesThatOverlapAndAButtonOffTheScreen) {
    Button("settings", {500, 300});
    GameObject& other = w.Object("pets canvas");
    other.AddComponent<Canvas>().sortOrder = 5;
    GameObject& pets = w.Object("pets", &other);
    auto& r = pets.AddComponent<RectTransform>();
    r.anchoredPosition = {600, 300};
    r.sizeDelta = {200, 200};
    pets.AddComponent<Image>().color = {1, 1, 1, 1};
    pets.AddComponent<UIButton>();
    Button("wide", {-900, -300});  // 1920 wide: its left edge is 40 units off the screen
    const std::vector<std::string> want = {
        "Page 1280x720: the button \"wide\" leaves the screen: move it in or make it smaller",
        "Page 1280x720: buttons \"settings\" and \"pets\" overlap: move one of them"};
    EXPECT_EQ(Problems(), want);

    GameObject& panel = w.Object("panel", canvas);
    panel.AddComponent<RectTransform>();
    panel.AddComponent<ModalPanel>();
    GameObject& ok = Rect("ok", {0, 0}, {200, 100});
    ok.SetParent(&panel, false);
    ok.AddComponent<Image>().color = {1, 1, 1, 1};
    ok.AddComponent<UIButton>();
    EXPECT_TRUE(Problems().empty());
}

// A panel closed at the start is opened for its own look (and closed again):
// a message whose words do not fit is named in it.
TEST_F(LayoutCheckTest, APanelIsOpenedAndItsTextsLookedAt) {
    GameObject& panel = Rect("Message", {0, 0}, {800, 400});
    panel.AddComponent<ModalPanel>();
    GameObject& body = w.Object("Body", &panel);
    auto& r = body.AddComponent<RectTransform>();
    r.sizeDelta = {120, 60};
    Text& t = body.AddComponent<Text>();
    t.text = "Every page, item, pet and setting is forgotten";
    t.fontSize = 40;
    panel.SetActive(false);
    EXPECT_TRUE(Problems().empty());
    const std::vector<std::string> want = {
        "Page 1280x720: in the panel \"Message\": text \"Body\" \"Every page, item, pet and "
        "setting is for...\" does not fit its 80x40 px box even at half size (the block is "
        "66x102 px): make the box bigger or the words fewer"};
    EXPECT_EQ(PanelProblems(w.world(), "Page"), want);
    EXPECT_FALSE(panel.activeSelf());
}

// A row of spike pieces under an untagged hazard (its teeth are children) is
// found by its behaviour, and named once.
TEST_F(LayoutCheckTest, AControlOverAnUntaggedHazardIsNamed) {
    GameObject& row = w.Object("Spikes");
    row.transform().SetPosition({6, -3.5f, 0});
    row.AddComponent<Spike>();
    GameObject& tooth = w.Object("Tooth", &row);
    tooth.AddComponent<Sprite>().size = {0.5f, 0.4f};
    Button("jump", {660, -420}, true);
    const std::vector<std::string> want = {
        "Page 1280x720: the control \"jump\" covers the hazard \"Spikes\" at the start: move "
        "the control, or keep it out of the controls' band in the first screen"};
    EXPECT_EQ(Problems(), want);
}

// The things of a shipped page the controls must leave free, found by what
// they do: the pit's spikes carry no tag.
TEST(WatchedThings, FindTheCharacterAndEveryHazardOfAPage) {
    TestWorld w;
    w.UseAssets(GLOWWOOD_ASSET_DIR);
    ASSERT_TRUE(w.world().LoadSceneNow("Chapter4Page1"));
    w.Frame(5);
    std::vector<std::string> found;
    for (const WatchedThing& t : WatchedThings(w.world()))
        found.push_back(t.object->id + " " + t.what);
    // Every spike of the page's five pits, in the page's order.
    const std::pair<const char*, int> pits[] = {
        {"pit", 8}, {"pit2", 6}, {"third", 10}, {"fourth", 6}, {"fifth", 8}};
    std::vector<std::string> want = {"player the character"};
    for (auto& [prefix, n] : pits)
        for (int i = 0; i < n; ++i) want.push_back(prefix + std::to_string(i) + " the hazard");
    EXPECT_EQ(found, want);
}

}  // namespace
}  // namespace glowwood
