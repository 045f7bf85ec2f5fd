#include <gtest/gtest.h>

#include "game/audio/GameplaySFX.h"
#include "game/controls/HandleCostumize.h"
#include "game/items/GetItemSword.h"
#include "game/items/GetItems.h"
#include "game/items/GetMoreHealth.h"
#include "game/items/HandleSwapAndSword.h"
#include "game/items/ItemHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/progress/Keys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/UIButton.h"
#include "support/InlineScenes.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// A character with hearts, a body tagged "Player" and the gameplay sound
// player, for items touched by calling their contact hook.
class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.world().SetSceneSource(&scenes);
        GameObject& sfx = w.Object("sfx");
        w.Add<GameplaySFX>(sfx).clips = {ClipRef{"respawn"}};
        GameObject& hero = w.Object("hero");
        hero.tag = "Player";
        body = &w.Add<BoxCollider>(hero);
        player = &w.Add<Player>(hero);
        hearts = &w.Add<PlayerHealth>(w.Object("hearts"));
        w.Frame();
        w.world().System<AudioSystem>().ClearEvents();
    }
    GameObject& Spawn(const std::string& name) {
        Ref<GameObject> o = w.world().Spawn(TemplateRef{name}, {0, 0, 0});
        EXPECT_TRUE(o) << name;
        w.Frame();
        return *o;
    }
    // The sounds played since the last call, as "clip@volume".
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        auto& audio = w.world().System<AudioSystem>();
        for (const AudioEvent& e : audio.events())
            if (e.kind == AudioEvent::Kind::Play)
                out.push_back(e.clip + "@" + std::to_string(e.volume).substr(0, 3));
        audio.ClearEvents();
        return out;
    }
    // Presses the take button of an item's message canvas: its click, then the taking.
    static void Take(GameObject& item) {
        auto* take = item.FindChild("Message/Box/Take")->GetComponent<UIButton>();
        ASSERT_EQ(take->onClick.size(), 2u);
        EXPECT_EQ(take->onClick[0].op, "PlaySfx");
        for (const OpBinding& b : take->onClick) EXPECT_TRUE(b.Invoke());
    }

    InlineScenes scenes;
    TestWorld w;
    BoxCollider* body = nullptr;
    Player* player = nullptr;
    PlayerHealth* hearts = nullptr;
};

TEST_F(ItemsTest, HealthItemAtFullHeartsIsStillTakenOnce) {
    ASSERT_EQ(hearts->health, hearts->numOfHearts);
    GameObject& item = Spawn("HeartRefill");
    auto* refill = item.GetComponent<ItemHealth>();
    refill->OnTriggerEnter(*body);
    refill->OnTriggerEnter(*body);  // a second collider of the character, same step
    // The chime of a refill that appears (its template's ItemSFX), then the taking.
    EXPECT_EQ(Played(), (std::vector<std::string>{"item@0.7", "respawn@0.5"}));
    EXPECT_EQ(hearts->health, 8);
    w.Frame();
    EXPECT_EQ(hearts->health, hearts->numOfHearts);
    EXPECT_TRUE(item.IsDestroyed());
}

TEST_F(ItemsTest, FourthHeartAfterTheFifthSetsFourAgain) {
    GameObject& fifth = Spawn("MoreHeartItem");
    GameObject& fourth = Spawn("HeartItem");
    fourth.GetComponent<GetItems>()->OnTriggerEnter(*body);
    EXPECT_EQ(Played(), std::vector<std::string>{"respawn@0.5"});
    EXPECT_EQ(player->speed, 0);
    EXPECT_EQ(player->jumpSpeed, 0);
    EXPECT_TRUE(fourth.FindChild("Message")->activeSelf());

    Take(fifth);
    EXPECT_EQ(w.store().GetString(keys::kHealth), "five");
    EXPECT_EQ(w.store().GetString(keys::kMoreHealth), "true");
    EXPECT_EQ(hearts->numOfHearts, 5);
    EXPECT_FALSE(fifth.activeSelf());
    Take(fourth);
    EXPECT_EQ(w.store().GetString(keys::kHealth), "four");
    EXPECT_EQ(w.store().GetString(keys::kItemHealth), "true");
    EXPECT_FALSE(w.store().Dirty());  // each write saved at once
    EXPECT_EQ(hearts->numOfHearts, 4);
    EXPECT_FALSE(fourth.activeSelf());
    EXPECT_FALSE(fourth.FindChild("Message")->activeSelf());
    w.Frame();
    EXPECT_EQ(hearts->numOfHearts, 4);
    EXPECT_EQ(hearts->health, 4);
}

// An item taken once does not show again: the fourth heart and the swap item
// look at their flag when they are made, the fifth heart on every frame (so
// it goes the frame after its flag is set, in the same scene), the sword at
// its start.
TEST_F(ItemsTest, TakenItemsHideThemselvesFromTheirFlag) {
    struct Case {
        const char* item;
        const char* flag;
        bool everyFrame;  // also when the flag comes later
    };
    for (Case c : {Case{"HeartItem", "itemhealth", false}, Case{"SwapItem", "itemswap", false},
                   Case{"MoreHeartItem", "morehealth", true}, Case{"SwordItem", "sword", false}}) {
        for (const char* value : {"", "false", "true"}) {
            SCOPED_TRACE(std::string(c.item) + " " + c.flag + "=" + value);
            w.store().SetString(c.flag, value);
            GameObject& item = Spawn(c.item);
            const bool taken = std::string(value) == "true";
            EXPECT_EQ(item.activeSelf(), !taken);
            if (!taken) {
                w.store().SetString(c.flag, "true");
                w.Frame();
                EXPECT_EQ(item.activeSelf(), !c.everyFrame);
            }
            w.world().Destroy(item);
            w.store().DeleteAll();
            w.Frame();
        }
    }
}

// A page with the swap item and the four buttons that HandleSwapAndSword
// shows: the live swap and sword buttons and their layout-editor copies.
Json SwapPage() {
    return Json::parse(R"({"format": 1, "objects": [
        {"id": "item", "template": "SwapItem", "position": [4, 0]},
        {"id": "swap", "active": false}, {"id": "swapCopy", "active": false},
        {"id": "sword", "active": false}, {"id": "swordCopy", "active": false},
        {"id": "buttons", "components": [{"type": "HandleSwapAndSword",
            "buttonSwap": ["@swap", "@swapCopy"], "buttonSword": ["@sword", "@swordCopy"]}]}]})");
}

TEST_F(ItemsTest, TakenSwapItemStaysHiddenAndItsButtonShowsByTheNextFrame) {
    scenes.Add("Page", SwapPage());
    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    w.Frame();
    GameObject* item = w.world().Find("SwapItem");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(w.world().FindIncludingInactive("swap")->activeSelf());
    Take(*item);
    EXPECT_EQ(w.store().GetString(keys::kSwap), "true");
    EXPECT_EQ(w.store().GetString(keys::kItemSwap), "true");
    EXPECT_FALSE(w.store().Dirty());
    EXPECT_FALSE(item->activeSelf());
    w.Frame();
    EXPECT_TRUE(w.world().FindIncludingInactive("swap")->activeSelf());

    ASSERT_TRUE(w.world().LoadSceneNow("Page"));
    GameObject* again = w.world().FindIncludingInactive("SwapItem");
    EXPECT_FALSE(again->activeSelf());  // gone as soon as the scene is made
    w.Frame();
    EXPECT_TRUE(w.world().FindIncludingInactive("swap")->activeSelf());
    EXPECT_FALSE(w.world().FindIncludingInactive("sword")->activeSelf());
}

TEST_F(ItemsTest, EditorCopiesShowOnlyWhenOwnedAndTheEditorIsOpen) {
    scenes.Add("Page", SwapPage());
    struct Case {
        bool swap, sword, open;
        bool swapCopy, swordCopy;
    };
    for (const Case& c :
         {Case{false, false, true, false, false}, Case{true, false, true, true, false},
          Case{false, true, true, false, true}, Case{true, true, true, true, true},
          Case{true, true, false, false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "swap " << c.swap << " sword " << c.sword << " open " << c.open);
        w.store().DeleteAll();
        if (c.swap) HandleSwapAndSword::ActivateSaveButtonSwap();
        if (c.sword) HandleSwapAndSword::ActivateSaveButtonSword();
        ASSERT_TRUE(w.world().LoadSceneNow("Page"));
        // Opened (or left open) in an earlier frame, then closed for the closed row.
        w.world().FindIncludingInactive("swapCopy")->SetActive(true);
        w.world().FindIncludingInactive("swordCopy")->SetActive(true);
        HandleCostumize::costum = c.open;
        w.Frame();
        auto active = [&](const char* id) {
            return w.world().FindIncludingInactive(id)->activeSelf();
        };
        EXPECT_EQ(active("swap"), c.swap);
        EXPECT_EQ(active("sword"), c.sword);
        EXPECT_EQ(active("swapCopy"), c.swapCopy);
        EXPECT_EQ(active("swordCopy"), c.swordCopy);
    }
    HandleCostumize::costum = false;
}

TEST_F(ItemsTest, SwordItemIsGoneOnceOwnedAndTakingItClosesEveryCanvas) {
    GameObject& sword = Spawn("SwordItem");
    auto* get = sword.GetComponent<GetItemSword>();
    GameObject& other = w.Object("otherCanvas");
    get->allCanvas = {Ref<GameObject>(&other), Ref<GameObject>()};
    get->OnTriggerEnter(*body);
    EXPECT_TRUE(get->canvasSword->activeSelf());
    Take(sword);
    EXPECT_EQ(w.store().GetString(keys::kSword), "true");
    EXPECT_FALSE(w.store().Dirty());
    EXPECT_FALSE(other.activeSelf());
    EXPECT_FALSE(get->canvasSword->activeSelf());
    EXPECT_FALSE(sword.activeSelf());

    GameObject& later = Spawn("SwordItem");
    EXPECT_FALSE(later.activeSelf());
}

}  // namespace
}  // namespace glowwood
