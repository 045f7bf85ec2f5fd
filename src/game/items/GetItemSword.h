#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The sword lying in a level: gone from the start once "sword" is owned;
// touching it freezes the character and opens its message canvas, whose take
// button unlocks the sword and its attack button.
class GetItemSword : public Behaviour {
public:
    Ref<GameObject> canvasSword;
    std::vector<Ref<GameObject>> allCanvas;

    static void Describe(Schema<GetItemSword>& s) {
        s.field("canvasSword", &GetItemSword::canvasSword)
            .field("allCanvas", &GetItemSword::allCanvas)
            .op("ItemSword", &GetItemSword::ItemSword);
    }

    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;

    void ItemSword();
};

}  // namespace glowwood
