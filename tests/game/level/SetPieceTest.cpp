/*
 * Checks a scripted camera moment from its start condition to its release. Stage builds the shared
 * scene, and a table supplies three ways to start it, each split into what the scene sets
 * beforehand and what happens in play. Every case then follows the same timeline of waiting,
 * delay, first view, second view and release. A fresh Stage per case keeps the once-only state of
 * the piece from carrying over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
#include "game/enemies/Spider.h"
#include "game/level/SetPiece.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// A page's rig following the hero, a set piece with two views and a light to
// switch on, and the three ways it can start.
struct Stage {
    Stage() {
        w.UseAssets(GLOWWOOD_ASSET_DIR);
        rig.AddComponent<FollowCamera>().target = Ref<GameObject>(&hero);
        w.Object("lens", &rig).AddComponent<Camera>();
        // The views lie on opposite sides, at x = 10 and x = -6, so the camera's goal tells by its
        // x alone which one is showing.
        viewA.transform().SetPosition({10, 2, 0});
        viewB.transform().SetPosition({-6, 3, 0});
        light.SetActive(false);
        piece.focus = {Ref<GameObject>(&viewA), Ref<GameObject>(&viewB)};
        piece.look = 1;
        piece.delay = 0.5f;
        piece.reactions = {Ref<GameObject>(&light)};
    }
    // The spider's instance is static and outlives the stage, so a beaten spider would otherwise
    // still be there in the next case.
    ~Stage() { Spider::Instance.reset(); }
    FollowCamera& cam() { return *rig.GetComponent<FollowCamera>(); }

    // Declared first because the references below are initialised from it, in order of
    // declaration.
    TestWorld w;
    GameObject& rig = w.Object("rig");
    GameObject& hero = w.Object("hero");
    GameObject& viewA = w.Object("viewA");
    GameObject& viewB = w.Object("viewB");
    GameObject& light = w.Object("light");
    SetPiece& piece = w.Object("piece").AddComponent<SetPiece>();
};

TEST(SetPiece, PlaysOnceItsStartComesLightsUpAndShowsEachView) {
    struct Start {
        const char* what;
        void (*arm)(Stage&);   // what the scene sets
        void (*fire)(Stage&);  // what happens in the game
    };
    const Start starts[] = {
        {"a tree lighting up",
         [](Stage& t) {
             GameObject& tree = t.w.Object("tree");
             auto& anim = tree.AddComponent<Animator>();
             anim.controller = "Tree";
             t.piece.watch = Ref<Animator>(anim);
             t.piece.state = "Lit";
         },
         [](Stage& t) { t.piece.watch->SetTrigger("light"); }},
        {"the spider beaten",
         [](Stage& t) {
             t.piece.boss = "Spider";
             // This spider is not placed in the world; the piece needs only its health, reached
             // through the static instance.
             Spider::Instance = Ref<Spider>(std::make_shared<Spider>());
             Spider::Instance->health = 3;
         },
         [](Stage&) { Spider::Instance->health = 0; }},
        {"the way out appearing",
         [](Stage& t) {
             GameObject& exit = t.w.Object("exit");
             exit.SetActive(false);
             t.piece.appears = Ref<GameObject>(&exit);
         },
         [](Stage& t) { t.piece.appears->SetActive(true); }},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        Stage t;
        s.arm(t);
        // The start is set up but has not happened, so a whole second must pass without the piece
        // playing.
        t.w.Seconds(1);
        EXPECT_FALSE(t.piece.played());
        EXPECT_FALSE(t.cam().Looking());
        s.fire(t);
        t.w.Frame(2);
        EXPECT_TRUE(t.piece.played());
        EXPECT_FALSE(t.light.activeSelf());  // half a second of delay first
        t.w.Seconds(0.5f);
        EXPECT_TRUE(t.light.activeSelf());
        EXPECT_TRUE(t.cam().Looking());
        EXPECT_NEAR(t.cam().Goal().x, 10, 1e-4);
        // After the 0.5 s delay each view holds for look = 1 s. This step reaches the second view,
        // and the 1.2 s that follow outlast it, so the camera is let go.
        t.w.Seconds(1);
        EXPECT_NEAR(t.cam().Goal().x, -6, 1e-4);
        t.w.Seconds(1.2f);
        EXPECT_FALSE(t.cam().Looking());
        // Once: it does not play again while its start still holds.
        t.light.SetActive(false);
        // The start condition is still true here, so a piece that checked only the condition would
        // switch the light on again.
        t.w.Seconds(2);
        EXPECT_FALSE(t.light.activeSelf());
        EXPECT_FALSE(t.cam().Looking());
    }
}

}  // namespace
}  // namespace glowwood
