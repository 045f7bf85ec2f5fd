#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "StoreFiles.h"
#include "platform/store/Store.h"

namespace glowwood {
namespace {

namespace fs = std::filesystem;

// Every save holds a counter and a set of keys that follow from it, long
// enough that a file takes several writes: a torn or mixed file shows.
constexpr int kKeys = 40;

std::string ValueFor(int counter, int key) {
    return std::string(static_cast<size_t>(100 + (counter * 7 + key * 13) % 200),
                       static_cast<char>('a' + (counter + key) % 26)) +
           std::to_string(counter);
}

void WriteState(Store& s, int counter) {
    s.SetFloat("counter", static_cast<float>(counter));
    for (int k = 0; k < kKeys; ++k) s.SetString("key" + std::to_string(k), ValueFor(counter, k));
    s.SetFloat("half", static_cast<float>(counter) / 2.0f);
}

// The counter of a complete state in `text`, or why it is not one.
std::optional<int> CompleteState(const std::string& text, std::string& why) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "does not parse";
        return std::nullopt;
    }
    const nlohmann::json& floats = j.value("floats", nlohmann::json::object());
    const nlohmann::json& strings = j.value("strings", nlohmann::json::object());
    if (!floats.contains("counter")) {
        why = "has no counter";
        return std::nullopt;
    }
    const int counter = floats["counter"].get<int>();
    bool whole =
        strings.size() == static_cast<size_t>(kKeys) && floats.value("half", -1.0) == counter / 2.0;
    for (int k = 0; whole && k < kKeys; ++k)
        whole = strings.value("key" + std::to_string(k), "") == ValueFor(counter, k);
    if (!whole) {
        why = "holds keys of another state than counter " + std::to_string(counter);
        return std::nullopt;
    }
    return counter;
}

// A game saving as fast as it can, killed outright at random moments; each
// next run loads what the last one left. Nothing is ever torn or lost beyond
// the saves under way.
TEST_F(StoreFileTest, KilledWhileSavingLeavesACompleteFileAndBackup) {
    std::mt19937 random(std::random_device{}());
    int lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Store s(dir_);
            s.Load();
            int counter = static_cast<int>(s.GetFloat("counter"));
            for (bool told = false;; told = true) {
                WriteState(s, ++counter);
                if (!s.Save()) _exit(3);
                if (!told && write(ready[1], "k", 1) != 1) _exit(4);
            }
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // Somewhere in the next few saves.
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving run ended by itself with " << status;

        std::string why;
        const std::optional<int> file = CompleteState(ReadBytes(File()), why);
        ASSERT_TRUE(file) << "settings.json " << why;
        // At least the state the last run started from (it saved once or more).
        ASSERT_GT(*file, lastSeen);
        if (fs::exists(Backup())) {
            const std::optional<int> backup = CompleteState(ReadBytes(Backup()), why);
            ASSERT_TRUE(backup) << "settings.json.bak " << why;
            ASSERT_LE(*backup, *file);
        }

        // The next run reads it without a word and tidies what the kill left.
        LogCapture log;
        Store next(dir_);
        next.Load();
        ASSERT_TRUE(log.lines.empty()) << log.lines[0];
        ASSERT_EQ(next.GetFloat("counter"), static_cast<float>(*file));
        for (const std::string& name : Names(dir_)) ASSERT_EQ(name.find(".tmp"), std::string::npos);
        lastSeen = *file;
    }
}

}  // namespace
}  // namespace glowwood
