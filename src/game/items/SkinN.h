#pragma once
#include "game/items/Pickup.h"
#include "game/progress/Keys.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// On the skin item of pet N: once "friends" + N is "true" the item is hidden
// as soon as its scene is made, so a collected skin never shows again.
// Skin1 ... Skin5 are the five pets' classes.
template <int N>
class SkinN : public Behaviour {
    static_assert(N >= 1 && N <= keys::kPetCount);

public:
    static constexpr int kPet = N;
    void OnCreate() override {
        if (pickup::Flag(keys::kFriendsKeys[N - 1])) gameObject().SetActive(false);
    }
};

class Skin1 : public SkinN<1> {
public:
    static void Describe(Schema<Skin1>&) {}
};
class Skin2 : public SkinN<2> {
public:
    static void Describe(Schema<Skin2>&) {}
};
class Skin3 : public SkinN<3> {
public:
    static void Describe(Schema<Skin3>&) {}
};
class Skin4 : public SkinN<4> {
public:
    static void Describe(Schema<Skin4>&) {}
};
class Skin5 : public SkinN<5> {
public:
    static void Describe(Schema<Skin5>&) {}
};

}  // namespace glowwood
