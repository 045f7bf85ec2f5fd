#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A skin item in a level. Touching it freezes the character and opens its
// message canvas; the canvas's take button calls the EquipSkin operation of
// the item's pet, which unlocks the pet and puts it on at once.
class Skin : public Behaviour {
public:
    Ref<GameObject> canvasAlert;

    static void Describe(Schema<Skin>& s) {
        s.field("canvasAlert", &Skin::canvasAlert)
            .op("EquipSkin1", &Skin::EquipSkin1)
            .op("EquipSkin2", &Skin::EquipSkin2)
            .op("EquipSkin3", &Skin::EquipSkin3)
            .op("EquipSkin4", &Skin::EquipSkin4)
            .op("EquipSkin5", &Skin::EquipSkin5);
    }

    void OnTriggerEnter(Collider& other) override;

    // "friends" + N = "true", then "friends" = the word of N; the item and its
    // canvas close. Neither write is saved here: the next save of the stored
    // settings makes them durable, and so does leaving or suspending the game.
    void EquipSkin1() { EquipSkin(1); }
    void EquipSkin2() { EquipSkin(2); }
    void EquipSkin3() { EquipSkin(3); }
    void EquipSkin4() { EquipSkin(4); }
    void EquipSkin5() { EquipSkin(5); }

private:
    void EquipSkin(int pet);
};

}  // namespace glowwood
