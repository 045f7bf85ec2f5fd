#include "app/Verify.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "app/Coverage.h"
#include "app/RunCapturing.h"
#include "platform/input/Replay.h"
#include "platform/store/Store.h"

namespace glowwood {

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string report;  // the run's report (--dump-run): store, clips, achievements, problems
    std::string errors;  // what the run wrote to its developer log
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs this same program on one replay, so that nothing a run leaves in the
// process (static flags, singletons) reaches the next one.
Outcome RunOne(const fs::path& replay, const fs::path& assetRoot, const fs::path& dataDir,
               const fs::path& scratch, uint64_t seed) {
    fs::path out = scratch / "out.json", err = scratch / "err.txt";
    std::vector<std::string> args = {"glowwood",          "run",           "--headless",
                                     "--replay",          replay.string(), "--assets",
                                     assetRoot.string(),  "--dump-run",    "--seed",
                                     std::to_string(seed)};
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir.string());
    }
    // New files of our own in our own folder (RunCapturing).
    Outcome o;
    std::error_code ec;
    std::string why;
    o.exitCode = RunCapturing("/proc/self/exe", args, out, err, &why);
    if (o.exitCode < 0) {
        o.errors = why;
        return o;
    }
    o.report = ReadAll(out);
    o.errors = ReadAll(err);
    fs::remove(out, ec);
    fs::remove(err, ec);
    return o;
}

std::string FirstLine(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    return line.size() > 160 ? line.substr(0, 160) + "..." : line;
}

// What the replay asks of the end of its run that the report does not show:
// "" when all is there, else the first thing missing.
std::string Missing(const Replay& r, const nlohmann::json& report) {
    if (report.is_discarded() || !report.is_object()) return "the run gave no report";
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& settings = report.contains("settings") ? report["settings"] : none;
    const nlohmann::json& strings = settings.contains("strings") ? settings["strings"] : none;
    for (const std::string& key : r.expectKeys) {
        std::string value;
        if (strings.contains(key) && strings[key].is_string())
            value = strings[key].get<std::string>();
        if (value != "true") return key + " is \"" + value + "\"";
    }
    std::set<std::string> unlocked;
    if (report.contains("achievements"))
        for (const auto& a : report["achievements"])
            if (a.is_string()) unlocked.insert(a.get<std::string>());
    for (const std::string& a : r.achievements)
        if (!unlocked.count(a)) return "the achievement " + a + " is not unlocked";
    if (report.contains("problems") && report["problems"].is_array() && !report["problems"].empty())
        return "the log has a problem: " + FirstLine(report["problems"][0].get<std::string>());
    return "";
}

// The first of the replay's keys that is not "true" in the settings file the
// run left in `data` (none to check without a data folder); "" when all are.
std::string NotOnDisk(const Replay& r, const fs::path& data) {
    if (data.empty()) return "";
    Store onDisk(data);
    onDisk.Load();
    for (const std::string& key : r.expectKeys)
        if (onDisk.GetString(key) != "true")
            return key + " is \"true\" at the end, but not in " + onDisk.FilePath().string();
    return "";
}

}  // namespace

int VerifyReplays(const fs::path& assetRoot, const std::string& dataDirArg, bool coverage) {
    fs::path dir = assetRoot / "replays";
    std::vector<fs::path> replays;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".replay") replays.push_back(e.path());
    std::sort(replays.begin(), replays.end());

    // A folder of our own (mkdtemp: a new name, only ours to enter) for the
    // runs' output.
    std::string scratchName = (fs::temp_directory_path(ec) / "glowwood-verify-XXXXXX").string();
    if (::mkdtemp(scratchName.data()) == nullptr) {
        std::printf("verify: cannot make a scratch folder %s: %s\n", scratchName.c_str(),
                    std::strerror(errno));
        return 1;
    }
    const fs::path scratch = scratchName;
    int passed = 0, failed = 0;
    RunsSeen seen;
    for (const fs::path& file : replays) {
        std::string name = file.stem().string();
        Replay r;
        std::string err;
        if (!Replay::Load(file, r, &err)) {
            std::printf("FAIL %s: %s\n", name.c_str(), err.c_str());
            ++failed;
            continue;
        }
        // A boss's replay is played at several seeds (its "seeds" line): it must win at each.
        for (int k = 0; k < r.seeds; ++k) {
            const uint64_t seed = r.seed + static_cast<uint64_t>(k);
            const std::string label =
                r.seeds == 1 ? name : name + " (seed " + std::to_string(seed) + ")";
            // A data folder named on purpose gets a fresh store per run, so
            // the file-backed save path is played too.
            fs::path data;
            if (!dataDirArg.empty()) {
                data =
                    fs::path(dataDirArg) / ("verify-" + name + (k ? "-" + std::to_string(k) : ""));
                fs::remove_all(data, ec);
                if (!fs::create_directories(data, ec) || ec) {
                    std::printf("FAIL %s: cannot make its data folder %s (%s)\n", label.c_str(),
                                data.string().c_str(), ec.message().c_str());
                    ++failed;
                    continue;
                }
            }
            Outcome o = RunOne(file, assetRoot, data, scratch, seed);
            if (o.exitCode != 0) {
                std::printf("FAIL %s: the run exited with %d: %s\n", label.c_str(), o.exitCode,
                            FirstLine(o.errors).c_str());
                ++failed;
                continue;
            }
            nlohmann::json report = nlohmann::json::parse(o.report, nullptr, false);
            seen.Add(report);
            if (std::string missing = Missing(r, report); !missing.empty()) {
                std::printf("FAIL %s: %s after %lld frames\n", label.c_str(), missing.c_str(),
                            static_cast<long long>(r.frames));
                ++failed;
                continue;
            }
            // With a data folder the keys must be on disk too, where the next start reads them.
            if (std::string lost = NotOnDisk(r, data); !lost.empty()) {
                std::printf("FAIL %s: %s\n", label.c_str(), lost.c_str());
                ++failed;
                continue;
            }
            std::string what = r.expectKeys.empty() ? "no key to check"
                               : r.expectKeys.size() == 1
                                   ? r.expectKeys[0] + " = \"true\""
                                   : std::to_string(r.expectKeys.size()) + " keys \"true\"";
            if (!r.achievements.empty())
                what += ", " + std::to_string(r.achievements.size()) + " achievements";
            std::printf("PASS %s (ran %lld frames; %s)\n", label.c_str(),
                        static_cast<long long>(r.frames), what.c_str());
            ++passed;
        }
    }
    fs::remove_all(scratch, ec);
    std::printf("%d passed, %d failed\n", passed, failed);
    int code = failed == 0 ? 0 : 1;
    if (coverage && ReportCoverage(assetRoot, seen) != 0) code = 1;
    return code;
}

}  // namespace glowwood
