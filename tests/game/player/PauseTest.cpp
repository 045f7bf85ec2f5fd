// The pause switch, its panel and actions, and the page end that watches two
// pressure buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/level/PuzzleColors.h"
#include "game/player/HandleButton.h"
#include "game/player/Pause.h"
#include "game/player/Player.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "support/TestWorld.h"
#include "support/Scratch.h"

namespace glowwood {
namespace {

// A menu object holding a Pause, with its panel as a hidden child. The constructor runs one frame,
// so a test acts on a page that has already ticked once.
struct PausePage {
    TestWorld w;
    Pause* pause;
    GameObject* panel;

    PausePage() {
        GameObject& menu = w.Object("menu");
        pause = &w.Add<Pause>(menu);
        panel = &w.Object("panel", &menu);
        // Hidden from the start, so a later true from activeSelf() can only come from the switch
        // having shown it.
        panel->SetActive(false);
        pause->pausePanel = Ref<GameObject>(panel);
        w.Frame();
    }
    // One press and release of the back key, each with a frame of its own. The second frame also
    // lets the panel catch up with the flag, so callers may check flag and panel together
    // afterwards.
    void Back() {
        w.Send(InputEvent::KeyDown("Escape"));
        w.Frame();
        w.Send(InputEvent::KeyUp("Escape"));
        w.Frame();
    }
};

TEST(Pause, TheButtonTogglesAndTheBackKeyOnlyPauses) {
    PausePage p;
    EXPECT_FALSE(Pause::pause);
    // The button's operation takes effect inside the call: flag and time scale are both checked
    // with no frame in between, unlike the key below, which needs a frame to be read.
    p.pause->BtnPause();
    EXPECT_TRUE(Pause::pause);
    EXPECT_EQ(Time::scale, 0);
    p.pause->BtnPause();
    EXPECT_FALSE(Pause::pause);
    EXPECT_EQ(Time::scale, 1);

    // The panel follows the flag on the frame after the key.
    p.w.Send(InputEvent::KeyDown("Escape"));
    p.w.Frame();
    EXPECT_TRUE(Pause::pause);
    EXPECT_EQ(Time::scale, 0);
    EXPECT_FALSE(p.panel->activeSelf());
    p.w.Send(InputEvent::KeyUp("Escape"));
    p.w.Frame();
    EXPECT_TRUE(p.panel->activeSelf());

    // Back again while paused, and again: still paused, the panel stays.
    for (int i = 0; i < 2; ++i) {
        p.Back();
        EXPECT_TRUE(Pause::pause);
        EXPECT_EQ(Time::scale, 0);
        EXPECT_TRUE(p.panel->activeSelf());
    }

    // After three presses of the key the page is still paused; this one call of the button resumes
    // it. The flag turns at once, the panel is hidden by the frame that follows.
    p.pause->BtnPause();
    p.w.Frame();
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_EQ(Time::scale, 1);
}

TEST(Pause, QuitAsksTheGameToEnd) {
    PausePage p;
    EXPECT_FALSE(p.w.world().quitRequested());
    // This raises a request that the world reports straight away; no frame has to run for it.
    p.pause->BtnQuit();
    EXPECT_TRUE(p.w.world().quitRequested());
}

// Home while paused: the next scene's Pause clears the flag when it is made,
// but nothing sets the time scale back.
TEST(Pause, HomeLoadsTheSceneAndLeavesTheTimeScale) {
    namespace fs = std::filesystem;
    fs::path root = ScratchFolder("glowwood-pause");
    fs::create_directories(root / "scenes");
    // Both scenes share this text, so loading "Menu" makes a second Pause, and that is what clears
    // the static flag.
    const char* scene =
        R"({"format": 1, "objects": [{"id": "menu", "components": [{"type": "Pause"}]}]})";
    std::ofstream(root / "scenes" / "Page.json") << scene;
    std::ofstream(root / "scenes" / "Menu.json") << scene;

    TestWorld w;
    w.UseAssets(root.string());
    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    w.Frame();
    // This Pause belongs to "Page", so the pointer is used only before the frame that changes the
    // scene.
    Pause* pause = w.world().FindFirst<Pause>();
    ASSERT_TRUE(pause);
    pause->BtnPause();
    pause->BtnHome("Menu");
    EXPECT_TRUE(Pause::pause);  // until the frame ends
    w.Frame();
    EXPECT_EQ(w.world().SceneName(), "Menu");
    EXPECT_FALSE(Pause::pause);
    EXPECT_EQ(Time::scale, 0);
    fs::remove_all(root);
}

// A page end watching two button sprites, with three canvases and a player. It starts in the
// opposite of the ended state: canvas 0 hidden, 1 and 2 shown, both buttons red. Ended() is
// therefore false until HandleButton has switched all three.
struct ButtonsPage {
    TestWorld w;
    std::vector<GameObject*> canvases;
    Sprite* button[2];
    Player* player;

    ButtonsPage() {
        GameObject& end = w.Object("end");
        auto& handle = w.Add<HandleButton>(end);
        for (int i = 0; i < 3; ++i) {
            canvases.push_back(&w.Object("canvas" + std::to_string(i)));
            // The order counts: the canvas at index 0 is the one shown at the end, those at 1 and
            // 2 are the ones hidden.
            handle.canvas.emplace_back(canvases.back());
        }
        canvases[0]->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            GameObject& b = w.Object("button" + std::to_string(i));
            b.tag = "Button";
            button[i] = &w.Add<Sprite>(b);
            button[i]->color = kPureRed;
            handle.buttons.emplace_back(&b);
        }
        player = &w.Add<Player>(w.Object("hero"));
        w.Frame();
    }
    bool Ended() const {
        return canvases[0]->activeSelf() && !canvases[1]->activeSelf() &&
               !canvases[2]->activeSelf();
    }
};

TEST(HandleButton, EndsThePageOnlyWhileBothButtonsArePureGreen) {
    struct Case {
        const char* what;
        Color first, second;
        bool ends;
    };
    // Only 0.01 short of full green, to show that the comparison has no tolerance. The see-through
    // case does the same for alpha, where 0.5 instead of 1 is enough to keep the page going.
    const Color nearlyGreen{0, 0.99f, 0, 1};
    for (const Case& c : {Case{"both green", kPureGreen, kPureGreen, true},
                          Case{"first only", kPureGreen, kPureRed, false},
                          Case{"second only", kPureRed, kPureGreen, false},
                          Case{"a tinted green", kPureGreen, nearlyGreen, false},
                          Case{"see-through green", Color{0, 1, 0, 0.5f}, kPureGreen, false}}) {
        SCOPED_TRACE(c.what);
        ButtonsPage p;
        p.button[0]->color = c.first;
        p.button[1]->color = c.second;
        p.w.Frame();
        EXPECT_EQ(p.Ended(), c.ends);
        // 205 and 405 are the speeds the player starts with, so a page that hasn't ended must
        // leave them untouched.
        EXPECT_FLOAT_EQ(p.player->speed, c.ends ? 0 : 205);
        EXPECT_FLOAT_EQ(p.player->jumpSpeed, c.ends ? 0 : 405);
    }
}

TEST(HandleButton, TheFreezeIsPutBackEveryFrame) {
    ButtonsPage p;
    p.button[0]->color = kPureGreen;
    p.button[1]->color = kPureGreen;
    p.w.Frame();
    // Both operations bring a speed back by themselves: LeftDown sets 205 and Jump sets 425, not
    // the initial 405. Together with canvas 1 shown again below, this undoes part of the ending,
    // and a single frame must restore all of it.
    p.player->LeftDown();
    p.player->Jump();
    EXPECT_FLOAT_EQ(p.player->speed, 205);
    EXPECT_FLOAT_EQ(p.player->jumpSpeed, 425);
    p.canvases[1]->SetActive(true);
    p.w.Frame();
    EXPECT_FLOAT_EQ(p.player->speed, 0);
    EXPECT_FLOAT_EQ(p.player->jumpSpeed, 0);
    EXPECT_TRUE(p.Ended());

    // A button let go: the page stays as it is, the speeds come back.
    p.button[1]->color = kPureRed;
    // With one button red the frame no longer zeroes the speeds, so the 205 set here survives it.
    // Nothing switches the canvases back either, which is why Ended() stays true.
    p.player->RightDown();
    p.w.Frame();
    EXPECT_FLOAT_EQ(p.player->speed, 205);
    EXPECT_TRUE(p.Ended());
}

}  // namespace
}  // namespace glowwood
