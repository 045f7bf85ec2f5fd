#include <gtest/gtest.h>

#include <vector>

#include "LevelTestKit.h"
#include "game/items/Fireflies.h"
#include "game/level/Clue.h"
#include "game/level/HIdden.h"
#include "game/level/LookIfDoSomething.h"
#include "game/player/CameraShake.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"

namespace glowwood {
namespace {

using leveltest::CodeScenes;
using leveltest::LevelTest;
using leveltest::Probe;
using leveltest::ProbeAnimators;

// A page with the camera rig following the character, and a look on a
// pressure button that shows a door.
class LookTest : public LevelTest {
protected:
    LookTest() {
        Fireflies::swap = false;
        GameObject& rig = w.Object("rig");
        cam = &w.Add<FollowCamera>(rig);
        cam->damping = 0;
        CameraShake& shake = w.Add<CameraShake>(rig);
        shake.player = Ref<GameObject>(&hero.gameObject());
        look.waitGreen = 0.5f;
        look.waitCut = 1.0f;
        look.waitCanvas = 2.0f;
        look.cam = Ref<FollowCamera>(cam);
        look.cutPosition = door;
        look.canvasLooks = overlay;
        overlay->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            Image& image = w.Add<Image>(w.Object("control"));
            look.allButtonsOncanvas.emplace_back(&image);
        }
        look.allButtonsOncanvas.emplace_back();  // an entry the scene left empty
        w.Frame();
    }

    // The button green for exactly one physics step; the game time of that step.
    double GreenForOneStep() {
        button.color = kPureGreen;
        int64_t steps = w.world().physicsSteps();
        while (w.world().physicsSteps() == steps) w.Frame();
        button.color = kPureRed;
        return Time::time;
    }
    void RunUntil(double t) {
        while (Time::time < t) w.Frame();
    }
    bool ControlsAre(Color c) const {
        return look.allButtonsOncanvas[0]->color == c && look.allButtonsOncanvas[1]->color == c;
    }

    Player& hero = Hero();
    Sprite& button = SpriteObject("button");
    LookIfDoSomething& look = w.Add<LookIfDoSomething>(button.gameObject());
    Ref<GameObject> door{&w.Object("door")};
    Ref<GameObject> overlay{&w.Object("overlay")};
    FollowCamera* cam = nullptr;
};

TEST_F(LookTest, OneGreenStepLooksOnceAndGivesEverythingBack) {
    ASSERT_EQ(cam->Target(), &hero.gameObject());
    double t0 = GreenForOneStep();
    EXPECT_TRUE(LookIfDoSomething::cutting);
    EXPECT_EQ(look.runningSequences(), 3u);  // one look, one cut, one canvas run

    RunUntil(t0 + 0.45);
    EXPECT_EQ(cam->Target(), &hero.gameObject());
    EXPECT_FALSE(overlay->activeSelf());
    RunUntil(t0 + 0.55);  // waitGreen
    EXPECT_EQ(cam->Target(), door.get());
    EXPECT_EQ(hero.speed, 0);
    EXPECT_EQ(hero.jumpSpeed, 0);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(ControlsAre(LookIfDoSomething::kFaded));

    RunUntil(t0 + 0.95);
    EXPECT_EQ(cam->Target(), door.get());
    RunUntil(t0 + 1.05);  // waitCut: let go, the rig leaves it alone
    EXPECT_EQ(cam->Target(), nullptr);
    EXPECT_FALSE(look.cutScene);
    EXPECT_TRUE(LookIfDoSomething::cutting);

    RunUntil(t0 + 1.95);
    EXPECT_TRUE(overlay->activeSelf());
    RunUntil(t0 + 2.05);  // waitCanvas
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(ControlsAre(LookIfDoSomething::kShown));
    EXPECT_FALSE(LookIfDoSomething::cutting);
    w.Frame();
    EXPECT_EQ(cam->Target(), &hero.gameObject());  // the rig follows again

    // The button's look is over for this scene.
    button.color = kPureGreen;
    w.Seconds(3);
    EXPECT_FALSE(LookIfDoSomething::cutting);
    EXPECT_EQ(cam->Target(), &hero.gameObject());
    EXPECT_FALSE(overlay->activeSelf());
}

// While any look runs, every other look of the scene runs its CanvasON too:
// after its own waitCanvas it hides its own overlay and shows its own
// controls opaque, though its button never turned green.
TEST_F(LookTest, AnotherLooksCanvasComesBackWhileThisOneRuns) {
    Sprite& otherButton = SpriteObject("other button");
    otherButton.color = kPureRed;
    auto& other = w.Add<LookIfDoSomething>(otherButton.gameObject());
    other.waitGreen = 5;
    other.waitCut = 6;
    other.waitCanvas = 1.5f;
    other.cam = Ref<FollowCamera>(cam);
    Ref<GameObject> otherOverlay(&w.Object("other overlay"));
    other.canvasLooks = otherOverlay;
    Image& otherControl = w.Add<Image>(w.Object("other control"));
    otherControl.color = Color{1, 1, 1, 0.3f};
    other.allButtonsOncanvas = {Ref<Image>(&otherControl)};
    w.Frame();
    const double start = GreenForOneStep();
    RunUntil(start + 1.4);
    EXPECT_TRUE(otherOverlay->activeSelf());
    EXPECT_EQ(otherControl.color, (Color{1, 1, 1, 0.3f}));
    RunUntil(start + 1.55);
    EXPECT_FALSE(otherOverlay->activeSelf());
    EXPECT_EQ(otherControl.color, (Color{255, 255, 255, 255}));
}

// A new scene starts with no look running, whatever the old one was doing.
TEST_F(LookTest, ANewSceneStartsWithNoLook) {
    CodeScenes scenes;
    scenes.scenes["Next"] = [](World& world) {
        GameObject& hero = world.CreateObject("hero");
        GameObject& rig = world.CreateObject("rig");
        rig.AddComponent<FollowCamera>();
        rig.AddComponent<CameraShake>().player = Ref<GameObject>(&hero);
    };
    w.world().SetSceneSource(&scenes);
    button.color = kPureGreen;
    w.Seconds(0.7f);
    ASSERT_TRUE(LookIfDoSomething::cutting);
    ASSERT_EQ(cam->Target(), door.get());

    w.world().LoadScene("Next");
    w.Frame();
    EXPECT_FALSE(LookIfDoSomething::cutting);
    w.Frame();
    GameObject* rig = w.world().Find("rig");
    EXPECT_EQ(rig->GetComponent<FollowCamera>()->Target(), w.world().Find("hero"));
}

// Hints and hidden things follow one tag both ways.
TEST_F(LevelTest, HintsAndHiddenThingsFollowTheirTag) {
    ProbeAnimators probes;
    for (const char* wanted : {"Player", "Pet"}) {
        SCOPED_TRACE(wanted);
        GameObject& hintArea = w.Object("clue");
        Clue& clue = w.Add<Clue>(hintArea);
        clue.clue = wanted;
        Ref<GameObject> text(&w.Object("text"));
        text->SetActive(false);
        clue.text = text;
        GameObject& hiddenObject = w.Object("hidden");
        Animator& anim = Probe(hiddenObject, "bools");
        HIdden& hidden = w.Add<HIdden>(hiddenObject);
        hidden.triggeredSomethingAndShowsUp = wanted;
        w.Frame();
        for (const char* tag : {"Player", "Pet", "Box"}) {
            bool shows = std::string(tag) == wanted;
            Collider& other = Toucher(tag);
            clue.OnTriggerEnter(other);
            hidden.OnTriggerEnter(other);
            EXPECT_EQ(text->activeSelf(), shows) << tag;
            EXPECT_EQ(anim.GetBool("visible"), shows) << tag;
            clue.OnTriggerLeave(other);
            hidden.OnTriggerLeave(other);
            EXPECT_FALSE(text->activeSelf()) << tag;
            EXPECT_FALSE(anim.GetBool("visible")) << tag;
        }
        hintArea.SetActive(false);
        hiddenObject.SetActive(false);
    }
}

}  // namespace
}  // namespace glowwood
