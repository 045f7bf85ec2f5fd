#include <gtest/gtest.h>

#include "app/LayoutCheck.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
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

}  // namespace
}  // namespace glowwood
