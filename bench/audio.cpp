// The software mixer: summing the game's voices into one device buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

namespace glowwood {
namespace {

std::shared_ptr<const AudioClip> Tone(int rate, int channels, size_t frames) {
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>((i * 37) % 200) / 1000.0f;
    return AudioClip::FromSamples("tone", rate, channels, std::move(s));
}

// `voices` looping voices at assorted pitches: mono effects at 22050 Hz and,
// every fourth, stereo music, mixed into one 1024-frame buffer at 48 kHz.
void BM_Mix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Mixer mixer(48000, 64);
    auto effect = Tone(22050, 1, 22050);
    auto music = Tone(22050, 2, 22050 * 4);
    for (int i = 0; i < voices; ++i) {
        const bool isMusic = i % 4 == 0;
        mixer.Play(isMusic ? music : effect, {.volume = 0.1f,
                                              .pitch = 0.8f + 0.03f * i,
                                              .loop = true,
                                              .bus = isMusic ? AudioBus::Music : AudioBus::Sfx});
    }
    mixer.SetParameter("sfx", -6.0f);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1024);  // frames
}
BENCHMARK(BM_Mix)->Arg(32)->Arg(1)->Arg(64);

}  // namespace
}  // namespace glowwood

BENCHMARK_MAIN();
