/*
 * Hides the developer buttons unless the flag is set, and carries out their two unlocks through
 * the store and GameClear.
 */
#include "game/progress/DevMode.h"

#include <string>

#include "game/progress/GameClear.h"
#include "game/progress/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"

namespace glowwood {

void DevMode::OnCreate() {
    for (const Ref<GameObject>& b : buttons)
        if (b) b->SetActive(developer);
}

void DevMode::OpenAllSkin() {
    Store& store = Store::Current();
    for (std::string_view key : keys::kFriendsKeys) store.SetString(key, std::string(keys::kTrue));
    store.Save();
}

void DevMode::OpenAllChapter() {
    // Chapters count from 1 but pages and the table index from 0, so chapter 1 reads entry 0 and
    // starts at page "0".
    for (int c = 1; c <= keys::kChapterCount; ++c)
        for (int p = 0; p < keys::kPagesPerChapter[c - 1]; ++p)
            GameClear::OpenChapterPages(std::to_string(c), std::to_string(p));
}

}  // namespace glowwood
