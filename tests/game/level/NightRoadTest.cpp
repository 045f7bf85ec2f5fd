#include <gtest/gtest.h>

#include "game/enemies/PemicuTandaSeru.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "support/ShippedGame.h"

namespace glowwood {
namespace {

float Bulb(ShippedGame& g, const std::string& lamp) {
    GameObject* bulb = g.world().FindById(lamp + "/Bulb");
    if (!bulb || !bulb->GetComponent<Light>()) {
        ADD_FAILURE() << lamp << " has no bulb with a light";
        return -1;
    }
    return bulb->GetComponent<Light>()->intensity;
}

void PutHeroAt(ShippedGame& g, const std::string& id) {
    GameObject* hero = g.world().FindById("player");
    GameObject* spot = g.world().FindById(id);
    ASSERT_TRUE(hero && spot);
    hero->transform().SetPosition(spot->transform().position());
}

// The wayside lamps of the night road and the road home, as shipped: dark
// until the hero walks past, then lit with the lamp's sound, one at a time;
// walking past again leaves it lit.
TEST(NightRoad, AWaysideLampLightsWhenTheHeroPassesItsFoot) {
    struct Case {
        const char* scene;
        const char* lamp;
        const char* other;  // a lamp further on, still dark
    };
    const Case cases[] = {{"Chapter5Page2", "lamp1", "lamp2"},
                          {"Chapter5Page2", "lamp8", "lamp9"},
                          {"Chapter5PageEnd", "homeLamp0", "homeLamp1"},
                          {"Chapter5PageEnd", "homeLamp12", "homeLamp11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.lamp);
        ShippedGame g;
        ASSERT_TRUE(g.Load(c.scene));
        g.test().Frame(2);
        EXPECT_FLOAT_EQ(Bulb(g, c.lamp), 0.04f);
        EXPECT_FALSE(g.Heard("lamp"));
        PutHeroAt(g, std::string(c.lamp) + "Zone");
        g.test().Seconds(1);
        EXPECT_FLOAT_EQ(Bulb(g, c.lamp), 1.0f);
        EXPECT_FLOAT_EQ(Bulb(g, c.other), 0.04f);
        EXPECT_TRUE(g.Heard("lamp"));
        PutHeroAt(g, std::string(c.other) + "Zone");
        g.test().Seconds(1);
        PutHeroAt(g, std::string(c.lamp) + "Zone");
        g.test().Seconds(1);
        EXPECT_FLOAT_EQ(Bulb(g, c.lamp), 1.0f);
        EXPECT_FLOAT_EQ(Bulb(g, c.other), 1.0f);
        EXPECT_TRUE(g.problems().empty()) << g.problems().front();
    }
}

// The keeper's hollow lies at the end of a road the hero walks with the
// controls: the encounter leaves them shown; its alert wakes the trailing
// mark and turns the camera to the keeper; four seconds after the entry the
// keeper may begin.
TEST(NightRoad, TheEncounterAtTheHollowKeepsTheControlsAndWakesTheMark) {
    ShippedGame g;
    ASSERT_TRUE(g.Load("Chapter5Page2"));
    g.test().Frame(2);
    GameObject* controls = g.world().FindById("controls");
    GameObject* marker = g.world().FindById("marker");
    ASSERT_TRUE(controls && marker);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    g.test().Seconds(2);
    EXPECT_FALSE(marker->activeSelf());  // nothing wakes it on the road
    PutHeroAt(g, "encounter");
    g.test().Seconds(0.5f);
    EXPECT_FALSE(marker->activeSelf());
    g.test().Seconds(0.7f);  // the alert shows one second after the entry
    EXPECT_TRUE(marker->activeSelf());
    FollowCamera* cam = g.world().FindById("camera")->GetComponent<FollowCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Looking());
    EXPECT_NEAR(cam->Goal().x, g.world().FindById("lastboz")->transform().position().x, 0.01);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(PemicuTandaSeru::pertanda);
    g.test().Seconds(3);
    EXPECT_TRUE(PemicuTandaSeru::pertanda);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(g.problems().empty()) << g.problems().front();
}

}  // namespace
}  // namespace glowwood
