#include "platform/services/GamesService.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/DurableWrite.h"
#include "platform/store/PosixFileSystem.h"

namespace glowwood {

namespace {
std::shared_ptr<GamesServiceClient>& Slot() {
    static std::shared_ptr<GamesServiceClient> client;
    return client;
}
}  // namespace

GamesServiceClient& GamesService::Client() {
    if (!Slot()) Slot() = std::make_shared<OfflineGamesClient>();
    return *Slot();
}

std::shared_ptr<GamesServiceClient> GamesService::Shared() {
    Client();
    return Slot();
}

void GamesService::SetClient(std::shared_ptr<GamesServiceClient> client) {
    Slot() = std::move(client);
}

LocalGamesClient::LocalGamesClient(std::filesystem::path dataDir, std::vector<Achievement> known)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / "achievements.json"),
      known_(std::move(known)) {}

void LocalGamesClient::Initialize(const Config&) { Load(); }

void LocalGamesClient::Authenticate(Done done) {
    signedIn_ = true;
    if (done) done(true);
}

void LocalGamesClient::ReportProgress(const std::string& id, double percent, Done done) {
    bool known = false;
    for (auto& a : known_)
        if (a.id == id) {
            known = true;
            if (percent >= 100.0 && !a.unlocked) {
                a.unlocked = true;
                Save();
            }
        }
    if (debug_ && !known) Log::Line("games service: unknown achievement " + id);
    if (done) done(known);
}

void LocalGamesClient::Load() {
    if (file_.empty()) return;
    std::ifstream in(file_);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("unlocked") ||
        !doc["unlocked"].is_array()) {
        Log::Line(file_.string() + ": not a list of unlocked achievements; starting with none");
        return;
    }
    for (auto& id : doc["unlocked"])
        if (id.is_string())
            for (auto& a : known_)
                if (a.id == id.get<std::string>()) a.unlocked = true;
}

bool LocalGamesClient::Save() {
    if (file_.empty()) return true;
    nlohmann::json doc = {{"format", 1}, {"unlocked", nlohmann::json::array()}};
    for (auto& a : known_)
        if (a.unlocked) doc["unlocked"].push_back(a.id);
    // Written like the stored settings: a crash never leaves a torn file.
    std::string why;
    if (!ReplaceFileDurably(PosixFileSystem::Instance(), file_, doc.dump(2) + "\n", why)) {
        Log::Line(file_.string() + ": " + why + "; achievements kept in memory");
        return false;
    }
    return true;
}

}  // namespace glowwood
