#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace glowwood {

// What the runs of `verify` saw: every clip played and every achievement
// unlocked, from their reports (--dump-run).
struct RunsSeen {
    std::set<std::string> clips;
    std::set<std::string> achievements;
    void Add(const nlohmann::json& report);
};

// Something the shipped game never uses: a behaviour class no scene or
// template holds ("behaviour"), an operation nothing binds ("op",
// "Class.Op": no button, call or animation event), a clip of the sound
// bank no replay played ("clip"), an achievement no replay unlocked
// ("achievement").
struct CoverageGap {
    std::string kind;
    std::string name;
    std::string line;  // what is wrong, for people
};

// The gaps of the game under `assetRoot`, given what the runs saw; sorted by
// kind and name.
std::vector<CoverageGap> FindCoverageGaps(const std::filesystem::path& assetRoot,
                                          const RunsSeen& seen);

// The names allowed to stay unused: `assetRoot/coverage-allowed.txt`, one
// "KIND NAME  # why" a line. Lines that are not of that form (a kind that is
// not one of the four, no reason) are problems "FILE:LINE: what".
struct AllowedGap {
    std::string kind, name, reason;
    int line = 0;
};
std::vector<AllowedGap> ReadAllowedGaps(const std::filesystem::path& file,
                                        std::vector<std::string>& problems);

// Prints one line for each gap that is not allowed, each allowed one that is
// no gap any more and each problem of the allow list; returns 0 when there is
// none of them.
int ReportCoverage(const std::filesystem::path& assetRoot, const RunsSeen& seen);

}  // namespace glowwood
