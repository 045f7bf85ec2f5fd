/*
 * Binds the item behaviours to names in the registry passed in. The names are separate string
 * literals, so renaming a class doesn't change the name it is registered under. FireflyBase has no
 * entry because it is only a shared base without a Describe of its own; its derived fireflies are
 * added instead.
 */
#include "game/items/Register.h"

#include "game/items/Fireflies.h"
#include "game/items/FireflyTutorial.h"
#include "game/items/Friends.h"
#include "game/items/FriendsLocks.h"
#include "game/items/GetItemSword.h"
#include "game/items/GetItems.h"
#include "game/items/GetMoreHealth.h"
#include "game/items/HandleSwapAndSword.h"
#include "game/items/HiddenHealthItem.h"
#include "game/items/HiddenPetItem.h"
#include "game/items/ItemHealth.h"
#include "game/items/ParentPetPoint.h"
#include "game/items/PetMotion.h"
#include "game/items/Skin.h"
#include "game/items/SkinN.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A new item behaviour needs both its include above and an entry here. Skin1 to Skin5 are types in
// their own right, distinct from Skin's EquipSkin1 to EquipSkin5 operations.
void RegisterItemsBehaviours(Registry& r) {
    r.add<Fireflies>("Fireflies");
    r.add<PetMotion>("PetMotion");
    r.add<FireflyTutorial>("FireflyTutorial");
    r.add<ParentPetPoint>("ParentPetPoint");
    r.add<ItemHealth>("ItemHealth");
    r.add<GetItems>("GetItems");
    r.add<GetMoreHealth>("GetMoreHealth");
    r.add<GetItemSword>("GetItemSword");
    r.add<HiddenHealthItem>("HiddenHealthItem");
    r.add<HiddenPetItem>("HiddenPetItem");
    r.add<HandleSwapAndSword>("HandleSwapAndSword");
    r.add<Skin>("Skin");
    r.add<Skin1>("Skin1");
    r.add<Skin2>("Skin2");
    r.add<Skin3>("Skin3");
    r.add<Skin4>("Skin4");
    r.add<Skin5>("Skin5");
    r.add<Friends>("Friends");
    r.add<FriendsLocks>("FriendsLocks");
}

}  // namespace glowwood
