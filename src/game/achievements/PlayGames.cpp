/*
 * Connects the game to the games service. OnCreate settles which object is the scene's PlayGames,
 * OnStart then prepares the process-wide client once and requests sign-in, and the request methods
 * check SignedIn before they touch the client.
 */
#include "game/achievements/PlayGames.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace glowwood {

void PlayGames::OnCreate() {
    if (Instance && Instance.get() != this) {
        // Lets OnStart return at once should it still run on this duplicate.
        removed_ = true;
        world().Destroy(gameObject());
        return;
    }
    Instance = Ref<PlayGames>(this);
}

void PlayGames::OnStart() {
    if (removed_) return;
    // `platform` is static, so a start in a later scene skips this setup and only authenticates
    // again.
    if (!platform) {
        GamesServiceClient& client = GamesService::Client();
        client.Initialize(GamesServiceClient::DefaultConfig());
        client.SetDebugLog(true);
        GamesServiceClient* handle = client.Activate();
        // The handle shares ownership of the installed client, so it stays
        // valid for the whole process.
        platform = std::shared_ptr<GamesServiceClient>(GamesService::Shared(), handle);
    }
    platform->Authenticate(
        [](bool success) { Log::Note(success ? "Logged in successfully" : "Login Failed"); });
}

bool PlayGames::SignedIn() {
    return platform && platform->IsAuthenticated();
}

void PlayGames::ShowAchievements() {
    if (SignedIn()) platform->ShowAchievementsUI();
}

void PlayGames::Report(const std::string& id) {
    if (SignedIn()) platform->ReportProgress(id, 100.0, [](bool) {});
}

}  // namespace glowwood
