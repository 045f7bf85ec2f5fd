/*
 * Loads a page holding the hero, the firefly, a skin item and the pets menu, then calls contact
 * hooks and button bindings directly instead of simulating touches. The store links the parts:
 * taking a skin or choosing a pet writes a word there, and the firefly and menu take it up on a
 * later frame. That is why a frame runs between an action and the checks on them, while the store
 * itself is checked at once.
 */
#include <gtest/gtest.h>

#include "game/items/Friends.h"
#include "game/items/Skin.h"
#include "game/player/Player.h"
#include "game/progress/Keys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/UIButton.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// A level with the firefly, a skin item of pet 3 and the pets menu, opened.
class PetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.world().SetSceneSource(&scenes);
        scenes.Add("Page", Json::parse(R"({"format": 1, "objects": [
            {"id": "hero", "tag": "Player", "components": [{"type": "BoxCollider"}, {"type": "Player"}]},
            {"id": "firefly", "template": "Firefly"},
            {"id": "skin", "template": "SkinItem3", "position": [5, 0]},
            {"id": "menu", "template": "PetsMenu"}]})"));
        ASSERT_TRUE(w.world().LoadSceneNow("Page"));
        w.Frame();
        Find("menu/Menu").SetActive(true);
        w.Frame();
    }
    GameObject& Find(const std::string& id) {
        GameObject* o = w.world().FindById(id);
        EXPECT_NE(o, nullptr) << id;
        return *o;
    }
    // Parents count too: an object that is on itself still reads false under a parent that is off,
    // so SetUp must open the menu first.
    bool Active(const std::string& id) { return Find(id).activeInHierarchy(); }
    // Choose button shown and marker hidden, or the other way round.
    void ExpectInUse(int pet, bool inUse) {
        std::string n = std::to_string(pet);
        EXPECT_EQ(Active("menu/Choose" + n), !inUse) << "pet " << pet;
        EXPECT_EQ(Active("menu/InUse" + n), inUse) << "pet " << pet;
    }

    InlineScenes scenes;
    TestWorld w;
};

TEST_F(PetsTest, FreshInstallationChangesNothingInTheMenu) {
    EXPECT_EQ(w.store().GetString(keys::kFriends), "");
    // With no pet chosen yet, not even pet 0 is marked as in use.
    for (int pet = 0; pet < 6; ++pet) ExpectInUse(pet, false);
    for (int pet = 1; pet <= 5; ++pet) EXPECT_TRUE(Active("menu/Lock" + std::to_string(pet)));
}

TEST_F(PetsTest, SkinThreeUnlocksAndIsPutOnAtOnce) {
    GameObject& skin = Find("skin");
    auto* hero = w.world().FindById("hero");
    // The hook is called by hand with the hero's collider, since the item lies 5 units away and no
    // physics contact would happen.
    skin.GetComponent<Skin>()->OnTriggerEnter(*hero->GetComponent<BoxCollider>());
    EXPECT_EQ(hero->GetComponent<Player>()->speed, 0);
    ASSERT_TRUE(Active("skin/Alert"));

    auto* take = Find("skin/Take").GetComponent<UIButton>();
    ASSERT_EQ(take->onClick.size(), 2u);  // its click, then the taking
    ASSERT_TRUE(take->onClick[1].Invoke());
    EXPECT_EQ(w.store().GetString("friends3"), "true");
    EXPECT_EQ(w.store().GetString(keys::kFriends), "three");
    EXPECT_TRUE(w.store().Dirty());  // left for the next save, or for leaving the game
    EXPECT_FALSE(skin.activeSelf());
    EXPECT_FALSE(Find("skin/Alert").activeSelf());

    w.Frame();
    auto* anim = Find("firefly").GetComponent<Animator>();
    // Starts at 1, so the base layer 0 is not checked; for pet three, layer 3 must weigh 1 and
    // layers 1, 2, 4 and 5 must weigh 0.
    for (int layer = 1; layer < 6; ++layer)
        EXPECT_EQ(anim->GetLayerWeight(layer), layer == 3 ? 1 : 0) << "layer " << layer;
    EXPECT_EQ(Find("firefly/Look/Light1").transform().localScale().x, 12);
    EXPECT_FALSE(Active("menu/Lock3"));
    for (int pet : {1, 2, 4, 5}) EXPECT_TRUE(Active("menu/Lock" + std::to_string(pet)));
    ExpectInUse(3, true);
    ExpectInUse(0, false);
}

TEST_F(PetsTest, ChoosingPetZeroAfterPetThreeSwapsTheMarkersAndSaves) {
    auto* menu = Find("menu").GetComponent<Friends>();
    EXPECT_EQ(Friends::Instance.get(), menu);
    // Invoking the binding directly works although this test never sets the friends3 flag.
    ASSERT_TRUE(Find("menu/Choose3").GetComponent<UIButton>()->onClick[1].Invoke());
    w.Frame();
    ExpectInUse(3, true);
    ASSERT_TRUE(Find("menu/Choose0").GetComponent<UIButton>()->onClick[1].Invoke());
    EXPECT_EQ(w.store().GetString(keys::kFriends), "zero");
    // Choosing in the menu saves at once, whereas taking a skin leaves the store dirty.
    EXPECT_FALSE(w.store().Dirty());
    w.Frame();
    ExpectInUse(0, true);
    ExpectInUse(3, false);
    for (int pet : {1, 2, 4, 5}) ExpectInUse(pet, false);
    // A word outside the six leaves the menu as it is.
    w.store().SetString(keys::kFriends, "six");
    w.Frame();
    ExpectInUse(0, true);
}

TEST_F(PetsTest, CollectedSkinsAreGoneOnReload) {
    Json page = {{"format", 1}, {"objects", Json::array()}};
    for (int n = 1; n <= 5; ++n)
        page["objects"].push_back(
            {{"id", "skin" + std::to_string(n)}, {"template", "SkinItem" + std::to_string(n)}});
    scenes.Add("Skins", page);
    w.store().SetString("friends2", "true");
    w.store().SetString("friends4", "true");
    // A stored "false" must count as not collected, so skin 5 stays visible like 1 and 3, which
    // have no flag.
    w.store().SetString("friends5", "false");
    // The flags must be stored before this load: no frame runs afterwards, so skins 2 and 4 have
    // to hide while the scene is being made.
    ASSERT_TRUE(w.world().LoadSceneNow("Skins"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Find("skin" + std::to_string(n)).activeSelf(), n != 2 && n != 4) << "skin " << n;
}

}  // namespace
}  // namespace glowwood
