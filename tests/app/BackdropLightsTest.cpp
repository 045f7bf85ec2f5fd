#include <gtest/gtest.h>

#include <string>

#include "BuildPaths.h"
#include "game/combat/Parallax.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneLibrary.h"
#include "support/TestWorld.h"

namespace glowwood {
namespace {

// Whether a point lies in the page's terrain (the objects the scene's
// "terrain" rows make, under its object named "Terrain").
bool InTerrain(glm::vec2 at) {
    for (Collider* c : Physics::OverlapCircleAll(at, 0.02f, 1u << 8)) {
        for (const GameObject* p = &c->gameObject(); p; p = p->parent())
            if (p->name == "Terrain") return true;
    }
    return false;
}

bool UnderParallax(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->GetComponent<Parallax>()) return true;
    return false;
}

// On every page, the small lights of the backdrop (fireflies, glimmers) that
// are drawn over the ground float in the air, not inside solid ground. Those
// that drift with the camera are drawn behind the ground.
TEST(BackdropLights, NoneFloatsInsideTheGround) {
    for (int chapter = 1; chapter <= 5; ++chapter) {
        for (int page = 0; page < 7; ++page) {
            const std::string name =
                "Chapter" + std::to_string(chapter) + "Page" + std::to_string(page);
            TestWorld w;
            w.UseAssets(GLOWWOOD_ASSET_DIR);
            if (!w.library()->HasScene(name)) continue;
            ASSERT_TRUE(w.world().LoadSceneNow(name)) << name;
            w.Frame();
            for (const auto& o : w.world().objects()) {
                const Sprite* s = o->GetComponent<Sprite>();
                if (!s || s->glow <= 0 || !o->activeInHierarchy() ||
                    o->GetComponent<Behaviour>() != s)
                    continue;  // only plain glowing shapes: a light and nothing else
                if (o->components().size() != 1) continue;
                const glm::vec2 at(o->transform().position());
                if (UnderParallax(*o)) {
                    EXPECT_LT(s->sortOrder, -10)
                        << name << ": " << o->name << " drifts over the ground";
                } else if (s->sortOrder > -9) {
                    EXPECT_FALSE(InTerrain(at)) << name << ": " << o->name << " at " << at.x << ", "
                                                << at.y << " is inside the ground";
                }
            }
        }
    }
}

}  // namespace
}  // namespace glowwood
