/*
 * Runs each solution replay in a child process of this same program and judges it by exit code and
 * by the JSON report the child prints. VerifyReplays lists the files and loops over their seeds,
 * RunOne starts a child and collects its output, and Missing compares the report with what the
 * replay expects. Runs go strictly one after another, because they share the two output files in
 * one scratch folder. Reports that come back are also gathered for the coverage check at the end.
 */
#include "app/Verify.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "app/Coverage.h"
#include "platform/input/Replay.h"

extern char** environ;

namespace glowwood {

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 when no process could be started, which the caller counts as a failed run like any
    // other nonzero code.
    int exitCode = -1;
    std::string report;  // the run's report (--dump-run): store, clips, achievements, problems
    std::string errors;  // what the run wrote to its developer log
};

// A file that cannot be opened reads as an empty string; for a report, that later fails to parse
// and is told as a missing report.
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
    // With an empty folder the option is left out altogether, and the child picks its own store.
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir.string());
    }
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn; the closing null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Both redirections happen in the child only, so this process keeps its own stdout for the
    // PASS and FAIL lines. Truncating clears what the run before left in the same files.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome o;
    // The path names the running executable itself, so the child is the same build wherever it was
    // started from.
    int rc = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        o.errors = "could not start a run";
        return o;
    }
    int status = 0;
    // The output files are read only after the child has ended, when they are complete.
    waitpid(pid, &status, 0);
    // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.report = ReadAll(out);
    o.errors = ReadAll(err);
    return o;
}

std::string FirstLine(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    return line.size() > 160 ? line.substr(0, 160) + "..." : line;
}

// What the replay asks of the end of its run that the report does not show:
// "" when all is there, else the first thing missing.
std::string Missing(const Replay& r, const nlohmann::json& report) {
    // The parse runs without exceptions, so broken or empty output arrives here as a discarded
    // value.
    if (report.is_discarded() || !report.is_object()) return "the run gave no report";
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& settings = report.contains("settings") ? report["settings"] : none;
    const nlohmann::json& strings = settings.contains("strings") ? settings["strings"] : none;
    for (const std::string& key : r.expectKeys) {
        // A key that is absent or not a string leaves this empty, and so fails the comparison
        // below.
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

}  // namespace

int VerifyReplays(const fs::path& assetRoot, const std::string& dataDirArg, bool coverage) {
    fs::path dir = assetRoot / "replays";
    std::vector<fs::path> replays;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".replay") replays.push_back(e.path());
    // A directory is listed in no set order; sorting makes the runs and their output come in the
    // same order each time.
    std::sort(replays.begin(), replays.end());

    // The process id keeps two verifications running at once out of each other's files.
    fs::path scratch = fs::temp_directory_path() / ("glowwood-verify-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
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
            // The seeds follow on from the replay's own: seed 7 with 3 seeds plays 7, 8 and 9.
            const uint64_t seed = r.seed + static_cast<uint64_t>(k);
            const std::string label =
                r.seeds == 1 ? name : name + " (seed " + std::to_string(seed) + ")";
            // A data folder named on purpose gets a fresh store per run, so
            // the file-backed save path is played too.
            fs::path data;
            if (!dataDirArg.empty()) {
                data =
                    fs::path(dataDirArg) / ("verify-" + name + (k ? "-" + std::to_string(k) : ""));
                // Values left by an earlier verification would otherwise be loaded and could
                // satisfy the expected keys. The folder stays after the run.
                fs::remove_all(data, ec);
            }
            Outcome o = RunOne(file, assetRoot, data, scratch, seed);
            if (o.exitCode != 0) {
                std::printf("FAIL %s: the run exited with %d: %s\n", label.c_str(), o.exitCode,
                            FirstLine(o.errors).c_str());
                ++failed;
                continue;
            }
            nlohmann::json report = nlohmann::json::parse(o.report, nullptr, false);
            // Added before the checks, so a run that ends normally but misses a goal still counts
            // towards coverage; one with a nonzero exit code does not.
            seen.Add(report);
            if (std::string missing = Missing(r, report); !missing.empty()) {
                std::printf("FAIL %s: %s after %lld frames\n", label.c_str(), missing.c_str(),
                            static_cast<long long>(r.frames));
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
    // Coverage is reported even after failed replays, and can only turn a success into a failure.
    if (coverage && ReportCoverage(assetRoot, seen) != 0) code = 1;
    return code;
}

}  // namespace glowwood
