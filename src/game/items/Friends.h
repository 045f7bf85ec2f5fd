#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The pets menu: entry i of `others` is pet i's choose button, entry i of
// `friends` its in-use marker. The pet in use ("friends") shows its marker
// instead of its button; choosing a pet stores it and saves at once. The
// choose operations do not check the locks: the lock images lie over the
// buttons of locked pets.
class Friends : public Behaviour {
public:
    std::vector<Ref<GameObject>> others;
    std::vector<Ref<GameObject>> friends;

    static inline Ref<Friends> Instance;

    static void Describe(Schema<Friends>& s) {
        s.field("others", &Friends::others)
            .field("friends", &Friends::friends)
            .op("Zero", &Friends::Zero)
            .op("One", &Friends::One)
            .op("Two", &Friends::Two)
            .op("Three", &Friends::Three)
            .op("Four", &Friends::Four)
            .op("Five", &Friends::Five);
    }

    void OnCreate() override { Instance = Ref<Friends>(this); }
    void OnFrame() override { HandleButtonInFriendsCanvas(); }

    void Zero();
    void One();
    void Two();
    void Three();
    void Four();
    void Five();

private:
    void HandleButtonInFriendsCanvas();
    void ButtonSelect(int select);
    void SetDataFriends(const std::string& friends);
};

}  // namespace glowwood
