#include "app/Verify.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/Replay.h"

extern char** environ;

namespace glowwood {

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string settings;  // the store as JSON at the end of the run
    std::string errors;    // what the run wrote to its developer log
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
               const fs::path& scratch) {
    fs::path out = scratch / "out.json", err = scratch / "err.txt";
    std::vector<std::string> args = {"glowwood", "run", "--headless", "--replay", replay.string(),
                                     "--assets", assetRoot.string(), "--dump-settings"};
    if (!dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(dataDir.string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome o;
    int rc = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        o.errors = "could not start a run";
        return o;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.settings = ReadAll(out);
    o.errors = ReadAll(err);
    return o;
}

std::string FirstLine(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    return line.size() > 160 ? line.substr(0, 160) + "..." : line;
}

}  // namespace

int VerifyReplays(const fs::path& assetRoot, const std::string& dataDirArg) {
    fs::path dir = assetRoot / "replays";
    std::vector<fs::path> replays;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".replay") replays.push_back(e.path());
    std::sort(replays.begin(), replays.end());

    fs::path scratch = fs::temp_directory_path() / ("glowwood-verify-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
    int passed = 0, failed = 0;
    for (const fs::path& file : replays) {
        std::string name = file.stem().string();
        Replay r;
        std::string err;
        if (!Replay::Load(file, r, &err)) {
            std::printf("FAIL %s: %s\n", name.c_str(), err.c_str());
            ++failed;
            continue;
        }
        // A data folder named on purpose gets a fresh store per replay, so
        // the file-backed save path is played too.
        fs::path data;
        if (!dataDirArg.empty()) {
            data = fs::path(dataDirArg) / ("verify-" + name);
            fs::remove_all(data, ec);
        }
        Outcome o = RunOne(file, assetRoot, data, scratch);
        if (o.exitCode != 0) {
            std::printf("FAIL %s: the run exited with %d: %s\n", name.c_str(), o.exitCode,
                        FirstLine(o.errors).c_str());
            ++failed;
            continue;
        }
        if (r.expectKey.empty()) {
            std::printf("PASS %s (ran %lld frames; no key to check)\n", name.c_str(),
                        static_cast<long long>(r.frames));
            ++passed;
            continue;
        }
        nlohmann::json j = nlohmann::json::parse(o.settings, nullptr, false);
        std::string value;
        if (!j.is_discarded() && j.contains("strings") && j["strings"].contains(r.expectKey) &&
            j["strings"][r.expectKey].is_string())
            value = j["strings"][r.expectKey].get<std::string>();
        if (value == "true") {
            std::printf("PASS %s (%s = \"true\")\n", name.c_str(), r.expectKey.c_str());
            ++passed;
        } else {
            std::printf("FAIL %s: %s is \"%s\" after %lld frames\n", name.c_str(),
                        r.expectKey.c_str(), value.c_str(), static_cast<long long>(r.frames));
            ++failed;
        }
    }
    fs::remove_all(scratch, ec);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace glowwood
