/*
 * Keeps the pets menu in step with the store by polling: each frame the stored word is looked up
 * in kFriendsWords, and its index drives ButtonSelect. The choose operations write only the word,
 * so the button and marker change at the next poll, not within the call.
 */
#include "game/items/Friends.h"

#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace {
void SetActive(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
    // The loop in ButtonSelect runs over `others` alone, so a shorter `friends` list or an empty
    // entry has to be skipped here.
    if (i < list.size() && list[i]) list[i]->SetActive(on);
}
}  // namespace

void Friends::HandleButtonInFriendsCanvas() {
    const std::string chosen = Store::Current().GetString(keys::kFriends);
    for (size_t pet = 0; pet < keys::kFriendsWords.size(); ++pet) {
        // A word that matches no entry leaves the menu as it was.
        if (chosen != keys::kFriendsWords[pet]) continue;
        ButtonSelect(static_cast<int>(pet));
        return;
    }
}

void Friends::ButtonSelect(int select) {
    // For select = 2, others[2] hides and friends[2] shows; every other index gets the reverse.
    for (size_t i = 0; i < others.size(); ++i) {
        if (static_cast<int>(i) == select) {
            SetActive(others, i, false);
            SetActive(friends, i, true);
        } else {
            SetActive(others, i, true);
            SetActive(friends, i, false);
        }
    }
}

void Friends::SetDataFriends(const std::string& word) {
    Store& s = Store::Current();
    s.SetString(keys::kFriends, word);
    s.Save();
}

void Friends::Zero() {
    SetDataFriends(std::string(keys::kFriendsWords[0]));
}
void Friends::One() {
    SetDataFriends(std::string(keys::kFriendsWords[1]));
}
void Friends::Two() {
    SetDataFriends(std::string(keys::kFriendsWords[2]));
}
void Friends::Three() {
    SetDataFriends(std::string(keys::kFriendsWords[3]));
}
void Friends::Four() {
    SetDataFriends(std::string(keys::kFriendsWords[4]));
}
void Friends::Five() {
    SetDataFriends(std::string(keys::kFriendsWords[5]));
}

}  // namespace glowwood
