#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSource.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A flying enemy that plays its attack animation once every `waktuFixed`
// seconds (the bool "attack" is true for one frame); the animation's event
// calls Bombs, which drops a copy of each bomb template at its drop point.
class EnemyFly : public Behaviour {
public:
    float waktuFixed = 0;
    float waktu = 0;
    std::vector<TemplateRef> bombs;
    std::vector<Ref<GameObject>> bombPositions;
    Ref<Animator> anim;

    static void Describe(Schema<EnemyFly>& s) {
        s.field("waktuFixed", &EnemyFly::waktuFixed)
            .field("bombs", &EnemyFly::bombs)
            .field("bombPositions", &EnemyFly::bombPositions)
            .op("Bombs", &EnemyFly::Bombs);
    }

    void OnStart() override;
    void OnFrame() override { Attakcing(); }

    // Called by the attack animation at the moment the bombs leave.
    void Bombs();

private:
    void Attakcing();
};

}  // namespace glowwood
