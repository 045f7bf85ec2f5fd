#pragma once
#include <memory>
#include <string>

#include "game/achievements/GPGSIds.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"
#include "platform/services/GamesService.h"

namespace glowwood {

// The game's one contact with the games service. The first start in the
// process configures and activates the client (kept in `platform` for the
// rest of the process); every start asks for sign-in again. Showing and
// unlocking do nothing while the player is not signed in: nothing is queued
// or kept, the service holds what was unlocked.
class PlayGames : public Behaviour {
public:
    // The activated client; empty until the first start.
    static inline std::shared_ptr<GamesServiceClient> platform;
    // The PlayGames of the current scene.
    static inline Ref<PlayGames> Instance;

    static void Describe(Schema<PlayGames>& s) {
        s.op("ShowAchievements", &PlayGames::ShowAchievements)
            .op("UnlockAchievementNovice", &PlayGames::UnlockAchievementNovice)
            .op("UnlockAchievementSkilled", &PlayGames::UnlockAchievementSkilled)
            .op("UnlockAchievementSeasoned", &PlayGames::UnlockAchievementSeasoned)
            .op("UnlockAchievementProficient", &PlayGames::UnlockAchievementProficient)
            .op("UnlockAchievementExpert", &PlayGames::UnlockAchievementExpert);
    }

    void OnCreate() override;
    void OnStart() override;

    void ShowAchievements();
    void UnlockAchievementNovice() { Report(achievementIDNovice); }
    void UnlockAchievementSkilled() { Report(achievementIDSkilled); }
    void UnlockAchievementSeasoned() { Report(achievementIDSeasoned); }
    void UnlockAchievementProficient() { Report(achievementIDProficient); }
    void UnlockAchievementExpert() { Report(achievementIDExpert); }

private:
    static bool SignedIn();
    static void Report(const std::string& id);

    std::string achievementIDNovice{GPGSIds::achievement_novice};
    std::string achievementIDSkilled{GPGSIds::achievement_skilled};
    std::string achievementIDSeasoned{GPGSIds::achievement_seasoned};
    std::string achievementIDProficient{GPGSIds::achievement_proficient};
    std::string achievementIDExpert{GPGSIds::achievement_expert};
    bool removed_ = false;  // a second one in the scene, on its way out
};

}  // namespace glowwood
