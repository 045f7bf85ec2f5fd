/*
 * Finds what the game ships but never uses, by holding its registered behaviours, operations,
 * sound clips and achievements against the scene files and the replay reports. Walk gathers placed
 * types and bound calls from the JSON into a SceneUse, FindCoverageGaps adds the calls made by
 * animation events and lists what is left over, and ReportCoverage sets that list against the
 * allow list. RunsSeen has to be filled through Add beforehand, because a clip or achievement
 * missing from it counts as a gap.
 */
#include "app/Coverage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "game/Register.h"
#include "game/achievements/GPGSIds.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneLibrary.h"

namespace glowwood {

namespace fs = std::filesystem;

// Merges one report into the sets, so the reports of several runs can be added in turn and a clip
// heard twice is kept once. A missing list, a list of the wrong type or an entry that is not a
// string is passed over without an error.
void RunsSeen::Add(const nlohmann::json& report) {
    if (!report.is_object()) return;
    for (const char* key : {"clips", "achievements"}) {
        if (!report.contains(key) || !report[key].is_array()) continue;
        std::set<std::string>& into = std::string(key) == "clips" ? clips : achievements;
        for (const auto& v : report[key])
            if (v.is_string()) into.insert(v.get<std::string>());
    }
}

namespace {

// What the shipped scenes and templates hold and bind, read from their files.
struct SceneUse {
    std::set<std::string> types;                            // component types placed
    std::set<std::pair<std::string, std::string>> bound;    // (component, op) calls
    std::map<std::string, std::set<std::string>> animated;  // controller -> types beside it
};

// Recurses through every array and object, so a call is found at whatever depth it sits and the
// scene format need not be known here. An object counts as a call as soon as it has both
// "component" and "op" as strings.
void Walk(const nlohmann::json& j, SceneUse& use) {
    if (j.is_array()) {
        for (const auto& e : j) Walk(e, use);
        return;
    }
    if (!j.is_object()) return;
    if (j.contains("component") && j.contains("op") && j["component"].is_string() &&
        j["op"].is_string())
        use.bound.emplace(j["component"].get<std::string>(), j["op"].get<std::string>());
    if (j.contains("components") && j["components"].is_array()) {
        // The types of one object are collected before they are stored, because the Animator can
        // stand anywhere in the list. With Door, Animator (controller "ui/popup") and Sprite, all
        // three types land under "ui/popup", also the Door that came before the Animator.
        std::set<std::string> here;
        std::string controller;
        for (const auto& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            std::string type = c["type"].get<std::string>();
            here.insert(type);
            if (type == "Animator" && c.contains("controller") && c["controller"].is_string())
                controller = c["controller"].get<std::string>();
        }
        use.types.insert(here.begin(), here.end());
        // Objects that share a controller add to one set, so it holds the types found beside any
        // of them.
        if (!controller.empty()) use.animated[controller].insert(here.begin(), here.end());
    }
    // This also goes into the components just read, whose own fields can hold calls.
    for (auto it = j.begin(); it != j.end(); ++it) Walk(it.value(), use);
}

// The operations each animator asset's events call, by controller name
// ("ui/popup" for animations/ui/popup.json).
std::map<std::string, std::set<std::string>> EventOps(const fs::path& dir) {
    std::map<std::string, std::set<std::string>> out;
    std::error_code ec;
    // With an error code the iterator does not throw when the folder is missing: the loop ends at
    // once and the map stays empty.
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream in(it->path());
        // With exceptions off, broken JSON gives a discarded value, which is no object, so the
        // next check skips the file.
        nlohmann::json a = nlohmann::json::parse(in, nullptr, false);
        if (!a.is_object() || !a.contains("clips") || !a["clips"].is_object()) continue;
        // The generic form keeps "/" between folders on every platform; the name must equal the
        // controller text in the scenes.
        std::string name = fs::relative(it->path(), dir, ec).replace_extension().generic_string();
        for (const auto& [clip, c] : a["clips"].items()) {
            if (!c.is_object() || !c.contains("events") || !c["events"].is_array()) continue;
            for (const auto& e : c["events"])
                if (e.is_object() && e.contains("op") && e["op"].is_string())
                    out[name].insert(e["op"].get<std::string>());
        }
    }
    return out;
}

// Takes each line whole as a clip name, without trimming, so it must match the name in a run
// report exactly.
std::vector<std::string> SoundBank(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

// The same words FindCoverageGaps puts into a gap's kind. A kind added there must be added here
// too, or ReadAllowedGaps refuses it.
const char* const kKinds[] = {"behaviour", "op", "clip", "achievement"};

}  // namespace

std::vector<CoverageGap> FindCoverageGaps(const fs::path& assetRoot, const RunsSeen& seen) {
    SceneLibrary lib(assetRoot);
    SceneUse use;
    for (const std::string& name : lib.SceneNames())
        if (const Json* doc = lib.LoadFile(assetRoot / "scenes" / (name + ".json"), nullptr))
            Walk(*doc, use);
    for (const std::string& name : lib.TemplateNames())
        if (const Json* doc = lib.LoadFile(assetRoot / "templates" / (name + ".json"), nullptr))
            Walk(*doc, use);

    // The game's own classes, apart from the engine's components.
    Registry game;
    RegisterGameBehaviours(game);
    // An event calls its operation on every component of the animator's object
    // that has one.
    for (const auto& [controller, ops] : EventOps(assetRoot / "animations")) {
        // A controller that no placed object uses plays no events, so its operations bind nothing.
        auto it = use.animated.find(controller);
        if (it == use.animated.end()) continue;
        // Types unknown to the game's registry and operations a class does not have are dropped.
        // If an event calls Open beside Door and Sprite, and only Door is a game class with Open,
        // only Door.Open becomes bound.
        for (const std::string& type : it->second)
            if (const TypeInfo* t = game.Find(type))
                for (const std::string& op : ops)
                    if (t->Op(op)) use.bound.emplace(type, op);
    }

    std::vector<CoverageGap> gaps;
    for (const std::string& name : game.Names()) {
        if (!use.types.count(name))
            gaps.push_back({"behaviour", name,
                            "the behaviour " + name + " is in no shipped scene or template"});
        // The operations are checked even when the behaviour itself is placed nowhere: an unused
        // class with three unbound operations gives four gaps. Find needs no null check, as the
        // name comes from the same registry.
        for (const OpInfo& op : game.Find(name)->ops)
            if (!use.bound.count({name, op.name}))
                gaps.push_back({"op", name + "." + op.name,
                                "the operation " + name + "." + op.name +
                                    " is bound to no button, call or animation event"});
    }
    for (const std::string& clip : SoundBank(assetRoot / "sounds" / "clips.txt"))
        if (!seen.clips.count(clip))
            gaps.push_back({"clip", clip, "the clip \"" + clip + "\" is played by no replay"});
    // Compared by title, so the reports have to name achievements by title as well.
    for (const GPGSIds::Entry& a : GPGSIds::kAll)
        if (!seen.achievements.count(std::string(a.title)))
            gaps.push_back(
                {"achievement", std::string(a.title),
                 "the achievement " + std::string(a.title) + " is unlocked by no replay"});
    // The kinds come out in alphabetical order (achievement, behaviour, clip, op), not in the
    // order they were gathered above.
    std::sort(gaps.begin(), gaps.end(), [](const CoverageGap& a, const CoverageGap& b) {
        return std::tie(a.kind, a.name) < std::tie(b.kind, b.name);
    });
    return gaps;
}

// A bad line adds a problem and is left out, and reading goes on, so one run shows all bad lines.
// The result keeps the order of the file.
std::vector<AllowedGap> ReadAllowedGaps(const fs::path& file, std::vector<std::string>& problems) {
    std::vector<AllowedGap> out;
    std::ifstream in(file);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read");
        return out;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::string reason;
        // Cut at the first '#': "op Door.Open  # later" leaves the words "op Door.Open" to parse
        // and " later" as the reason. A further '#' stays part of the reason.
        if (size_t hash = line.find('#'); hash != std::string::npos) {
            reason = line.substr(hash + 1);
            line.resize(hash);
        }
        std::istringstream words(line);
        AllowedGap g;
        if (!(words >> g.kind)) continue;  // a blank or comment line
        g.line = lineNo;
        std::string extra;
        auto where = [&] { return file.string() + ":" + std::to_string(lineNo) + ": "; };
        if (std::find(std::begin(kKinds), std::end(kKinds), g.kind) == std::end(kKinds)) {
            problems.push_back(where() + "\"" + g.kind +
                               "\" is not behaviour, op, clip or achievement");
            continue;
        }
        // Exactly one word may follow the kind; none at all and a second one are both refused.
        if (!(words >> g.name) || (words >> extra)) {
            problems.push_back(where() + "expected \"" + g.kind + " NAME  # why\"");
            continue;
        }
        // For a reason of blanks only, the search gives npos and erase removes everything, so the
        // check for an empty reason catches it like a missing one. The loop below also drops the
        // '\r' of files with Windows line ends.
        reason.erase(0, reason.find_first_not_of(" \t"));
        while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r'))
            reason.pop_back();
        if (reason.empty()) {
            problems.push_back(where() + g.kind + " " + g.name + " has no reason (\"# why\")");
            continue;
        }
        g.reason = reason;
        out.push_back(std::move(g));
    }
    return out;
}

int ReportCoverage(const fs::path& assetRoot, const RunsSeen& seen) {
    const fs::path listFile = assetRoot / "coverage-allowed.txt";
    std::vector<std::string> problems;
    std::vector<AllowedGap> allowed = ReadAllowedGaps(listFile, problems);
    std::vector<CoverageGap> gaps = FindCoverageGaps(assetRoot, seen);
    // Counts the lines that make the check fail; the summary at the end is not among them.
    int lines = 0;
    for (const std::string& p : problems) {
        std::printf("coverage: %s\n", p.c_str());
        ++lines;
    }
    for (const CoverageGap& g : gaps) {
        bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const AllowedGap& a) {
            return a.kind == g.kind && a.name == g.name;
        });
        if (ok) continue;
        std::printf("coverage: %s\n", g.line.c_str());
        ++lines;
    }
    // An entry without a gap fails the check too, which keeps the list from hiding a later gap of
    // the same name.
    for (const AllowedGap& a : allowed) {
        bool gap = std::any_of(gaps.begin(), gaps.end(), [&](const CoverageGap& g) {
            return a.kind == g.kind && a.name == g.name;
        });
        if (gap) continue;
        std::printf("coverage: %s:%d: %s %s is used now; take it off the list\n",
                    listFile.string().c_str(), a.line, a.kind.c_str(), a.name.c_str());
        ++lines;
    }
    // Counts gaps and not list entries, so a name listed twice counts once. With 5 gaps of which 2
    // are listed it prints "5 unused, 2 of them allowed" and the result is still 1, because 3
    // remain.
    size_t allowedGaps = std::count_if(gaps.begin(), gaps.end(), [&](const CoverageGap& g) {
        return std::any_of(allowed.begin(), allowed.end(), [&](const AllowedGap& a) {
            return a.kind == g.kind && a.name == g.name;
        });
    });
    std::printf("coverage: %zu unused, %zu of them allowed (%s)\n", gaps.size(), allowedGaps,
                listFile.string().c_str());
    return lines == 0 ? 0 : 1;
}

}  // namespace glowwood
