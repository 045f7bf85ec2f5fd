#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SavedFile.h"

namespace glowwood {

class FileSystem;

// The games service (sign-in and achievements) as the game uses it. Which
// client stands behind it is the application's choice: a local offline
// profile, one whose sign-in always fails, or a recording one in tests.
class GamesServiceClient {
public:
    struct Config {
        bool requestEmail = false;
        bool requestServerAuthCode = false;
        bool hidePopups = false;
    };
    using Done = std::function<void(bool success)>;

    virtual ~GamesServiceClient() = default;
    static Config DefaultConfig() { return Config{}; }
    virtual void Initialize(const Config& config) = 0;
    virtual void SetDebugLog(bool on) = 0;
    // Makes this the game's social service; returns its handle (never null).
    virtual GamesServiceClient* Activate() = 0;
    virtual void Authenticate(Done done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent, Done done) = 0;
    virtual void ShowAchievementsUI() = 0;
};

// The process-wide client. Without one installed, a client whose sign-in
// fails is used, so nothing is ever reported by accident.
class GamesService {
public:
    static GamesServiceClient& Client();
    // The same client, shared: a holder keeps it alive even after another
    // client is installed.
    static std::shared_ptr<GamesServiceClient> Shared();
    static void SetClient(std::shared_ptr<GamesServiceClient> client);
};

// An offline profile on this machine: sign-in succeeds, unlocked
// achievements are kept in `dataDir/achievements.json`:
//
//     { "format": 1, "unlocked": ["CgkI...", "CgkI..."] }
//
// The file is kept as the stored settings are (SavedFile): written whole or
// not at all, the previous one kept as achievements.json.bak, a broken one set
// aside as achievements.json.corrupt with one line naming the place, the ids
// of achievements this game does not know (a newer game's) kept as they are,
// and nothing written in a data folder that another running game holds.
class LocalGamesClient : public GamesServiceClient {
public:
    struct Achievement {
        std::string id;
        std::string title;
        bool unlocked = false;
    };

    // `known` lists the game's achievements (id and title) in display order.
    // An empty `dataDir` keeps them in memory only.
    LocalGamesClient(std::filesystem::path dataDir, std::vector<Achievement> known);
    LocalGamesClient(std::filesystem::path dataDir, std::vector<Achievement> known, FileSystem& fs);

    void Initialize(const Config& config) override;
    void SetDebugLog(bool on) override { debug_ = on; }
    GamesServiceClient* Activate() override { return this; }
    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void ReportProgress(const std::string& achievementId, double percent, Done done) override;
    void ShowAchievementsUI() override { overlayShown_ = true; }

    const std::vector<Achievement>& achievements() const { return known_; }
    // The achievements screen: the window draws it while it is shown.
    bool overlayShown() const { return overlayShown_; }
    void CloseOverlay() { overlayShown_ = false; }

    // An unlock that is not on disk yet (its save failed); Save tries again.
    bool Unsaved() const { return unsaved_; }
    bool Save();
    const SavedFile& file() const { return file_; }

private:
    void Load();
    SavedFile::Reading Parse(const std::string& text, std::vector<std::string>& ids) const;

    SavedFile file_;
    std::vector<Achievement> known_;
    // Ids in the file that this game does not know, written back as they were.
    std::vector<std::string> others_;
    bool unsaved_ = false;
    bool signedIn_ = false;
    bool debug_ = false;
    bool overlayShown_ = false;
};

// A service that cannot be reached: sign-in always fails (--games-offline).
class OfflineGamesClient : public GamesServiceClient {
public:
    void Initialize(const Config&) override {}
    void SetDebugLog(bool) override {}
    GamesServiceClient* Activate() override { return this; }
    void Authenticate(Done done) override {
        if (done) done(false);
    }
    bool IsAuthenticated() const override { return false; }
    void ReportProgress(const std::string&, double, Done done) override {
        if (done) done(false);
    }
    void ShowAchievementsUI() override {}
};

// Keeps every call, for tests; sign-in answers with `signInResult`.
class RecordingGamesClient : public GamesServiceClient {
public:
    struct Report {
        std::string id;
        double percent;
    };
    bool signInResult = true;
    int initializeCalls = 0, activateCalls = 0, authenticateCalls = 0, showCalls = 0;
    bool debugLog = false;
    std::vector<Report> reports;

    void Initialize(const Config&) override { ++initializeCalls; }
    void SetDebugLog(bool on) override { debugLog = on; }
    GamesServiceClient* Activate() override {
        ++activateCalls;
        return this;
    }
    void Authenticate(Done done) override {
        ++authenticateCalls;
        signedIn_ = signInResult;
        if (done) done(signInResult);
    }
    bool IsAuthenticated() const override { return signedIn_; }
    void ReportProgress(const std::string& id, double percent, Done done) override {
        reports.push_back({id, percent});
        if (done) done(true);
    }
    void ShowAchievementsUI() override { ++showCalls; }
    void SignOut() { signedIn_ = false; }

private:
    bool signedIn_ = false;
};

}  // namespace glowwood
