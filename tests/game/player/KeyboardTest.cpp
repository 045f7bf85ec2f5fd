// The keyboard on a shipped page: the keys press the on-screen buttons, but
// a frozen character stays frozen under them (only a button pressed by a
// finger or the mouse brings it back, as on a phone).
#include <gtest/gtest.h>

#include "game/player/Player.h"
#include "platform/physics/RigidBody.h"
#include "support/ShippedGame.h"

namespace glowwood {
namespace {

TEST(Keyboard, KeysMoveAndJumpButAFrozenCharacterStaysFrozenUnderThem) {
    struct Case {
        const char* key;
        bool frozen;
        bool moves;  // to the right within a third of a second
        bool jumps;
    };
    const Case cases[] = {
        {"Right", false, true, false}, {"D", false, true, false},     {"Space", false, false, true},
        {"Up", false, false, true},    {"Right", true, false, false}, {"D", true, false, false},
        {"Space", true, false, false}, {"W", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.frozen ? " frozen" : ""));
        ShippedGame g;
        ASSERT_TRUE(g.Load("Chapter1Page0"));
        g.test().Seconds(0.5f);  // on the ground
        Player* player = Player::instance.get();
        ASSERT_NE(player, nullptr);
        if (c.frozen) {
            player->SetSpeed(0);
            player->SetJumpSpeed(0);
        }
        const glm::vec3 from = player->transform().position();
        g.test().Send(InputEvent::KeyDown(c.key));
        g.test().Frame(20);
        const glm::vec3 to = player->transform().position();
        EXPECT_EQ(to.x - from.x > 0.5f, c.moves);
        EXPECT_EQ(to.y - from.y > 0.5f, c.jumps);
        EXPECT_EQ(player->speed, c.frozen ? 0 : 205);
        g.test().Send(InputEvent::KeyUp(c.key));
        g.test().Frame();
        if (!c.frozen) continue;
        // A finger on the on-screen button brings it back.
        g.Click("controls/Right");
        EXPECT_EQ(player->speed, 205);
    }
}

}  // namespace
}  // namespace glowwood
