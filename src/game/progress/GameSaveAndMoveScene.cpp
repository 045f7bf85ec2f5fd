/*
 * Tests the fifth pet's flag once, on creation; an absent key is not "true", so the scene then
 * stays.
 */
#include "game/progress/GameSaveAndMoveScene.h"

#include "game/progress/Keys.h"
#include "game/progress/SceneNames.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace glowwood {

void GameSaveAndMoveScene::OnCreate() {
    if (Store::Current().GetString(keys::kFriends5) == keys::kTrue)
        world().LoadScene(std::string(scenes::kChapter5PageEnd));
}

}  // namespace glowwood
