// The stored settings are read by many behaviours on every frame, so a read
// must cost next to nothing and never touch the disk. Goal: a read of a
// present or an absent key among a typical store's ~60 keys under 100 ns.
#include "platform/store/Store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "game/progress/Keys.h"

namespace glowwood {
namespace {

// A store as a player who has finished most of the game would have it.
void FillTypical(Store& s) {
    for (int c = 1; c <= keys::kChapterCount; ++c) {
        for (int p = 0; p < keys::kPagesPerChapter[c - 1]; ++p) {
            s.SetString(keys::PageKey(c, p), "true");
        }
    }
    for (auto key : keys::kChapterKeys) s.SetString(key, "true");
    for (auto key : keys::kFriendsKeys) s.SetString(key, "true");
    for (auto key : {keys::kItemHealth, keys::kMoreHealth, keys::kItemSwap, keys::kSwap,
                     keys::kSword, keys::kDiactivate}) {
        s.SetString(key, "true");
    }
    s.SetString(keys::kHealth, "five");
    s.SetString(keys::kFriends, "three");
    s.SetString(keys::kSfxOn, "false");
    s.SetString(keys::kBgmOn, "true");
    s.SetString(keys::kTreeLight, "false");
    s.SetString(keys::kChapter3End, "false");
    float v = 40.0f;
    for (const auto& pair : keys::kLayoutKeys) {
        s.SetFloat(pair.x, v += 13.25f);
        s.SetFloat(pair.y, v += 7.5f);
    }
    // A few more so the store holds about 60 keys.
    for (int i = 0; s.Size() < 60; ++i) s.SetString("extra" + std::to_string(i), "true");
}

void BM_GetStringPresent(benchmark::State& state) {
    Store s;
    FillTypical(s);
    for (auto _ : state) {
        std::string v = s.GetString(keys::kSword);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_GetStringPresent);

void BM_GetStringAbsent(benchmark::State& state) {
    Store s;
    FillTypical(s);
    for (auto _ : state) {
        std::string v = s.GetString("chapter9page9");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_GetStringAbsent);

void BM_GetFloatPresent(benchmark::State& state) {
    Store s;
    FillTypical(s);
    for (auto _ : state) benchmark::DoNotOptimize(s.GetFloat(keys::kAttackY));
}
BENCHMARK(BM_GetFloatPresent);

// What LevelManager does on every frame: read all 25 page keys.
void BM_ReadAllPageKeys(benchmark::State& state) {
    Store s;
    FillTypical(s);
    std::string keysToRead[keys::kPageCount];
    int n = 0;
    for (int c = 1; c <= keys::kChapterCount; ++c) {
        for (int p = 0; p < keys::kPagesPerChapter[c - 1]; ++p)
            keysToRead[n++] = keys::PageKey(c, p);
    }
    for (auto _ : state) {
        int open = 0;
        for (const auto& key : keysToRead) open += s.GetString(key) == keys::kTrue;
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_ReadAllPageKeys);

// A write of the value already held: the common case of per-frame writers.
void BM_SetStringUnchanged(benchmark::State& state) {
    Store s;
    FillTypical(s);
    for (auto _ : state) s.SetString(keys::kChapter0, "true");
}
BENCHMARK(BM_SetStringUnchanged);

void BM_SetStringChanged(benchmark::State& state) {
    Store s;
    FillTypical(s);
    bool flip = false;
    for (auto _ : state) s.SetString(keys::kTreeLight, (flip = !flip) ? "true" : "false");
}
BENCHMARK(BM_SetStringChanged);

void BM_SetFloatChanged(benchmark::State& state) {
    Store s;
    FillTypical(s);
    float x = 0.0f;
    for (auto _ : state) s.SetFloat(keys::kLeftX, x += 1.0f);
}
BENCHMARK(BM_SetFloatChanged);

// Save of a typical store to the temp folder: serialise, write, fsync, rename.
void BM_SaveTypical(benchmark::State& state) {
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("glowwood-bench-store-" + std::to_string(rd()));
    {
        Store s(dir);
        s.Load();
        FillTypical(s);
        bool flip = false;
        for (auto _ : state) {
            s.SetString(keys::kTreeLight, (flip = !flip) ? "true" : "false");
            if (!s.Save()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveTypical)->Unit(benchmark::kMicrosecond);

// A Save with nothing changed, as LevelManager calls it on every frame.
void BM_SaveUnchanged(benchmark::State& state) {
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("glowwood-bench-store-" + std::to_string(rd()));
    {
        Store s(dir);
        s.Load();
        FillTypical(s);
        s.Save();
        for (auto _ : state) benchmark::DoNotOptimize(s.Save());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveUnchanged);

// Serialisation alone, without the disk.
void BM_ToJsonDump(benchmark::State& state) {
    Store s;
    FillTypical(s);
    for (auto _ : state) {
        std::string text = s.ToJson().dump(2);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ToJsonDump)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glowwood

BENCHMARK_MAIN();
