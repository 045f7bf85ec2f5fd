#include "app/Verify.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunCapturing.h"
#include "platform/input/Replay.h"
#include "platform/store/Store.h"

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
    // New files of our own in our own folder (RunCapturing).
    Outcome o;
    std::error_code ec;
    std::string why;
    o.exitCode = RunCapturing("/proc/self/exe", args, out, err, &why);
    if (o.exitCode < 0) {
        o.errors = why;
        return o;
    }
    o.settings = ReadAll(out);
    o.errors = ReadAll(err);
    fs::remove(out, ec);
    fs::remove(err, ec);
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
            if (!fs::create_directories(data, ec) || ec) {
                std::printf("FAIL %s: cannot make its data folder %s (%s)\n", name.c_str(),
                            data.string().c_str(), ec.message().c_str());
                ++failed;
                continue;
            }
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
        // With a data folder the key must be on disk too, where the next start reads it.
        if (value == "true" && !data.empty()) {
            Store onDisk(data);
            onDisk.Load();
            if (onDisk.GetString(r.expectKey) != "true") {
                std::printf("FAIL %s: %s is \"true\" at the end, but not in %s\n", name.c_str(),
                            r.expectKey.c_str(), onDisk.FilePath().c_str());
                ++failed;
                continue;
            }
        }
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
