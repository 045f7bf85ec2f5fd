/*
 * Turns a chapter and a page into a stored flag, which LevelManager and PageDoneMark read back.
 */
#include "game/progress/GameClear.h"

#include "game/progress/Keys.h"
#include "platform/store/Store.h"

namespace glowwood {

void GameClear::OpenChapterPages(const std::string& chapter, const std::string& index) {
    Store& s = Store::Current();
    s.SetString(keys::PageKey(chapter, index), std::string(keys::kTrue));
    s.Save();
}

}  // namespace glowwood
