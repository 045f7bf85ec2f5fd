/*
 * Keeps the process-wide games client in one slot and implements the local profile, which stores
 * unlocked achievements as a JSON list through SavedFile. Initialize loads that list: Parse
 * collects the ids, then Load marks the known ones unlocked and puts the rest in others_.
 * ReportProgress unlocks in memory and calls Save, which writes both groups back. With a data
 * folder, Initialize has to come first, because SavedFile refuses to save before a load.
 */
#include "platform/services/GamesService.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Excerpt.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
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
    // Null is allowed: the next Client() or Shared() call then makes a new offline client.
    Slot() = std::move(client);
}

namespace {
SavedFile::Options AchievementsFile() {
    // One line about a data folder that another run holds is enough: the
    // stored settings say it.
    return {"achievements", "no achievements unlocked", kMaxSettingsFileBytes, false};
}
}  // namespace

LocalGamesClient::LocalGamesClient(std::filesystem::path dataDir, std::vector<Achievement> known)
    : LocalGamesClient(std::move(dataDir), std::move(known), PosixFileSystem::Instance()) {}

LocalGamesClient::LocalGamesClient(std::filesystem::path dataDir, std::vector<Achievement> known,
                                   FileSystem& fs)
    : file_(dataDir.empty() ? SavedFile(fs, AchievementsFile())
                            : SavedFile(fs, dataDir / "achievements.json", AchievementsFile())),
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
            // Partial progress is not kept: 99.9 changes nothing, and a repeated 100 marks nothing
            // new to save.
            if (percent >= 100.0 && !a.unlocked) {
                a.unlocked = true;
                unsaved_ = true;
            }
        }
    // Tests the flag, not this call's result, so a report for any id also retries an unlock whose
    // save failed earlier.
    if (unsaved_) Save();
    if (debug_ && !known) Log::Line("games service: unknown achievement " + Excerpt(id));
    if (done) done(known);
}

SavedFile::Reading LocalGamesClient::Parse(const std::string& text,
                                           std::vector<std::string>& ids) const {
    using Kind = SavedFile::Reading::Kind;
    SavedFile::Reading out;
    // SavedFile may run this reader on the file and then on the backup, so ids from the first try
    // must not remain.
    ids.clear();
    nlohmann::json doc;
    if (!SavedFile::ReadJsonObject(text, doc, out)) return out;
    auto list = doc.find("unlocked");
    if (list == doc.end() || !list->is_array()) {
        out.kind = Kind::Unusable;
        out.problem = "/unlocked: expected the list of unlocked achievements";
        return out;
    }
    for (auto& [key, value] : doc.items())
        if (key != "format" && key != "unlocked")
            out.skipped.push_back((nlohmann::json::json_pointer() / Excerpt(key)).to_string() +
                                  " (not an achievements section)");
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& id = (*list)[i];
        if (id.is_string())
            ids.push_back(id.get<std::string>());
        else
            out.skipped.push_back("/unlocked/" + std::to_string(i) + " (not an id)");
    }
    return out;
}

void LocalGamesClient::Load() {
    std::vector<std::string> ids;
    const SavedFile::Source from =
        file_.Load([&](const std::string& text) { return Parse(text, ids); });
    others_.clear();
    unsaved_ = false;
    if (from == SavedFile::Source::Fresh) return;
    for (const std::string& id : ids) {
        bool mine = false;
        for (auto& a : known_)
            if (a.id == id) mine = a.unlocked = true;
        // An unknown id listed twice is kept once.
        if (!mine && std::find(others_.begin(), others_.end(), id) == others_.end())
            others_.push_back(id);
    }
}

bool LocalGamesClient::Save() {
    // SavedFile may write even when unsaved_ is false, for example after a restore from the
    // backup.
    const bool ok = file_.Save(unsaved_, [this] {
        nlohmann::json doc = {{"format", SavedFile::kFormat},
                              {"unlocked", nlohmann::json::array()}};
        for (auto& a : known_)
            if (a.unlocked) doc["unlocked"].push_back(a.id);
        for (const std::string& id : others_) doc["unlocked"].push_back(id);
        // An id with invalid UTF-8 would make dump throw by default; replace writes U+FFFD
        // instead.
        return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    });
    if (ok) unsaved_ = false;
    return ok;
}

}  // namespace glowwood
