/*
 * Turns notes given in beats into one interleaved stereo buffer. Text lines and drum patterns are
 * cut into single notes, each note is synthesised as a mono buffer, and that buffer is panned and
 * added into two dry buffers whose length is fixed at construction. Render then reads the dry
 * buffers, adds reverb and sets the level, so notes have to be placed before it is called. Timing
 * nudges and noise draw on one shared random generator, so adding or reordering notes can change
 * the samples of those that follow.
 */
#include "sfxgen/Sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace glowwood {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Freeverb-style reverb: parallel damped combs into series all-passes.
class Reverb {
public:
    // The delay lengths are counted in samples at 44100 Hz and scaled to the real rate, so the
    // reverb keeps its size: at 48000 Hz, 1116 becomes 1214. The rate must leave each line at
    // least one sample, because Process takes a remainder by the line's length.
    explicit Reverb(int rate, int spread) {
        constexpr std::array<int, 4> combs = {1116, 1188, 1356, 1557};
        constexpr std::array<int, 2> allpasses = {556, 341};
        const double scale = rate / 44100.0;
        for (size_t i = 0; i < combs.size(); ++i) {
            comb_[i].assign(static_cast<size_t>((combs[i] + spread) * scale), 0.0f);
        }
        for (size_t i = 0; i < allpasses.size(); ++i) {
            allpass_[i].assign(static_cast<size_t>((allpasses[i] + spread) * scale), 0.0f);
        }
    }

    // Handles one sample and moves every delay line on by one step, so it has to be called once
    // per frame, in order.
    float Process(float x) {
        float sum = 0.0f;
        for (size_t i = 0; i < comb_.size(); ++i) {
            auto& line = comb_[i];
            // The slot holds the sample written one full line length ago. It is read into `out`
            // before the new value overwrites it.
            float& at = line[combAt_[i]];
            float out = at;
            // A one-pole low-pass in the feedback path, so high frequencies fade faster than low
            // ones with each trip round the line.
            damp_[i] = out * (1.0f - kDamp) + damp_[i] * kDamp;
            at = x + damp_[i] * kRoom;
            combAt_[i] = (combAt_[i] + 1) % line.size();
            sum += out;
        }
        for (size_t i = 0; i < allpass_.size(); ++i) {
            auto& line = allpass_[i];
            float& at = line[allpassAt_[i]];
            float buffered = at;
            // The line must take in the old `sum` before the next statement replaces it with this
            // stage's output, which then feeds the following all-pass.
            at = sum + buffered * 0.5f;
            sum = buffered - sum;
            allpassAt_[i] = (allpassAt_[i] + 1) % line.size();
        }
        return sum * 0.25f;
    }

private:
    // Feedback gain of the combs. It must stay below 1 or the tail would never die away; the
    // damping filter adds no gain of its own at low frequencies.
    static constexpr float kRoom = 0.84f;
    static constexpr float kDamp = 0.3f;
    std::array<std::vector<float>, 4> comb_;
    // One position per line, since the lines differ in length and wrap at different times.
    std::array<size_t, 4> combAt_{};
    std::array<float, 4> damp_{};
    std::array<std::vector<float>, 2> allpass_;
    std::array<size_t, 2> allpassAt_{};
};

// Full level up to `held`, then a straight fall to zero at `held + release`. With held 1 and
// release 0.5, t = 1.25 gives 0.5. Past the end the clamp keeps the gain from turning negative.
float Release(double t, double held, double release) {
    if (t <= held) return 1.0f;
    if (release <= 0.0) return 0.0f;
    return static_cast<float>(std::max(0.0, 1.0 - (t - held) / release));
}

// Rises in a straight line from 0 to 1 over `attack` seconds. An attack of zero gives full level
// at once and avoids the division.
float Attack(double t, double attack) {
    return attack > 0.0 && t < attack ? static_cast<float>(t / attack) : 1.0f;
}

}  // namespace

// The buffers get their final length here: 8 beats at 120 bpm and 44100 Hz are 4 seconds, or
// 176400 frames. `bpm` must be above zero, as the length of a beat is divided by it.
Sequencer::Sequencer(int sampleRate, double bpm, double beats, uint32_t seed, bool loop)
    : rate_(sampleRate), bpm_(bpm), beats_(beats), loop_(loop), rng_(seed) {
    const size_t n = static_cast<size_t>(std::round(Seconds() * rate_));
    left_.assign(n, 0.0f);
    right_.assign(n, 0.0f);
}

// Adds the letter's step, its accidentals and the octave into a MIDI number. "Bb3" is 11 - 1 + 12
// * 4 = 58. A minus sign is not a digit, so negative octaves are refused.
double Sequencer::ParseNote(std::string_view name) {
    // Semitones above C, indexed from A. Octave numbers change at C, which is why A and B hold the
    // largest values.
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("bad note \"" + std::string(name) + "\"");
    }
    int pitch = kSteps[name[0] - 'A'];
    size_t i = 1;
    // Accidentals add up, so "F##4" is 67, and they may cross the octave: "B#3" is 60, the same as
    // "C4".
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
        pitch += name[i] == '#' ? 1 : -1;
    if (i >= name.size())
        throw std::invalid_argument("note \"" + std::string(name) + "\" has no octave");
    int octave = 0;
    for (size_t j = i; j < name.size(); ++j) {
        if (name[j] < '0' || name[j] > '9') {
            throw std::invalid_argument("bad octave in note \"" + std::string(name) + "\"");
        }
        octave = octave * 10 + (name[j] - '0');
    }
    return 12.0 * (octave + 1) + pitch;
}

std::vector<double> Sequencer::ParseChord(std::string_view chord) {
    std::vector<double> notes;
    size_t from = 0;
    // The `<=` lets an empty last part through to ParseNote, which throws. So "C4+" and an empty
    // chord are refused instead of losing a note silently.
    while (from <= chord.size()) {
        size_t plus = chord.find('+', from);
        if (plus == std::string_view::npos) plus = chord.size();
        notes.push_back(ParseNote(chord.substr(from, plus - from)));
        from = plus + 1;
    }
    return notes;
}

// The duration starts at one beat on each call and does not carry over from an earlier line.
// "C5:0.5 E5 r:1" from beat 4 returns 6. When a token is bad, the notes before it have already
// been placed.
double Sequencer::Line(Instrument instrument, double beat, std::string_view notes, float velocity,
                       float pan, int transpose) {
    double duration = 1.0;
    size_t at = 0;
    while (at < notes.size()) {
        while (at < notes.size() && notes[at] == ' ') ++at;
        if (at >= notes.size()) break;
        size_t end = notes.find(' ', at);
        if (end == std::string_view::npos) end = notes.size();
        std::string_view token = notes.substr(at, end - at);
        at = end;

        std::string_view pitch = token;
        if (size_t colon = token.find(':'); colon != std::string_view::npos) {
            pitch = token.substr(0, colon);
            // strtod needs a terminated string, which a view into the middle of the line does not
            // give.
            std::string beats(token.substr(colon + 1));
            char* stop = nullptr;
            duration = std::strtod(beats.c_str(), &stop);
            // `stop` must have reached the end, so "0.5x" is refused. Writing the test as
            // `!(duration > 0.0)` also catches NaN, which `duration <= 0.0` would let pass.
            if (beats.empty() || *stop != '\0' || !(duration > 0.0)) {
                throw std::invalid_argument("bad duration in \"" + std::string(token) + "\"");
            }
        }
        if (pitch != "r") {
            // Each pitch of a chord becomes a note of its own with its own nudge, so the chord is
            // very slightly spread.
            for (double midi : ParseChord(pitch)) {
                Note(instrument, beat, duration, midi + transpose, velocity, pan);
            }
        }
        // Advances by the written duration, for rests as well. The nudges stay inside Note and
        // never add up along the line.
        beat += duration;
    }
    return beat;
}

// Any character other than 'x' and 'o' is silent but still takes up its step, so spaces must not
// be used just to group the steps.
void Sequencer::Pattern(Instrument instrument, double beat, std::string_view steps,
                        double stepBeats, int times, double midi, float velocity, float pan) {
    for (int t = 0; t < times; ++t) {
        for (size_t i = 0; i < steps.size(); ++i) {
            // Worked out from the step's index rather than summed up, so rounding does not build
            // up. With "x..o" at half a beat per step, the 'o' of the second round is step 7, at
            // 3.5 beats after the start.
            const double at = beat + (t * steps.size() + i) * stepBeats;
            if (steps[i] == 'x') Note(instrument, at, stepBeats, midi, velocity, pan);
            if (steps[i] == 'o') Note(instrument, at, stepBeats, midi, velocity * 0.55f, pan);
        }
    }
}

// The note is rendered before its nudge is drawn. Both may use the random generator, so swapping
// the two steps would change the output for a given seed.
void Sequencer::Note(Instrument instrument, double beat, double beats, double midi, float velocity,
                     float pan) {
    std::vector<float> note =
        RenderNote(instrument, beats * BeatSeconds(), Synth::MidiToHz(midi), velocity);
    // A touch of humanising: a few milliseconds either way.
    const double nudge = rng_.Range(-0.004, 0.004) / BeatSeconds();
    // Place turns the beat into an unsigned index, so it must not be negative. A note at beat 0
    // can therefore come late but not early.
    Place(note, std::max(0.0, beat + nudge), pan);
}

// Adds to what is already in the buffers, so notes may overlap freely and the sum may exceed 1
// until Render scales it.
void Sequencer::Place(const std::vector<float>& note, double beat, float pan) {
    const size_t n = left_.size();
    if (n == 0) return;
    // Equal-power panning: -1..1 becomes an angle from 0 to a quarter turn, and the squares of the
    // two gains add up to 1. The centre gives about 0.707 on each side, and -1 gives the left side
    // only.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const float gl = static_cast<float>(std::cos(angle));
    const float gr = static_cast<float>(std::sin(angle));
    const size_t first = static_cast<size_t>(std::llround(beat * BeatSeconds() * rate_));
    for (size_t i = 0; i < note.size(); ++i) {
        size_t at = first + i;
        if (at >= n) {
            if (!loop_) break;
            // In a buffer of 1000 frames, a note starting at 990 puts its sample 15 at frame 5.
            // The remainder also copes with notes longer than the whole loop.
            at %= n;
        }
        left_[at] += note[i] * gl;
        right_[at] += note[i] * gr;
    }
}

// Returns one mono note. `held` is how long the key is down in seconds and `f` the pitch in Hz;
// the buffer is made longer than `held` so that the release fits in.
std::vector<float> Sequencer::RenderNote(Instrument instrument, double held, double f,
                                         float velocity) {
    const double fs = rate_;
    // Seconds added after the held part. A release that ended later than this would be cut off
    // with a click, so the two must be changed together.
    double tail = 0.1;
    switch (instrument) {
        case Instrument::Harp:
        case Instrument::Bell:
            tail = 2.2;
            break;
        case Instrument::Pizz:
            tail = 0.5;
            break;
        case Instrument::Pad:
            tail = 0.9;
            break;
        case Instrument::Timpani:
            tail = 1.6;
            break;
        case Instrument::Kick:
        case Instrument::Snare:
        case Instrument::Tom:
            tail = 0.45;
            break;
        default:
            break;
    }
    // For these the tail is the whole length and `held` is ignored. Shaker and WoodBlock use the
    // default of 0.1 seconds.
    const bool drum = instrument == Instrument::Kick || instrument == Instrument::Snare ||
                      instrument == Instrument::Tom || instrument == Instrument::Timpani ||
                      instrument == Instrument::Shaker || instrument == Instrument::WoodBlock;
    const double total = drum ? tail : held + tail;
    std::vector<float> out(static_cast<size_t>(total * fs), 0.0f);
    Synth::Svf filter;
    Synth::Svf filter2;
    double phase[4] = {0, 0, 0, 0};
    const float v = velocity;

    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / fs;
        float s = 0.0f;
        switch (instrument) {
            case Instrument::Harp:
            case Instrument::Pizz:
                break;  // made below, partial by partial
            case Instrument::Bell: {
                // The modulation depth falls quickly, so the bell starts bright and ends close to
                // a pure tone. The ratio of 3.5 puts the extra partials off the harmonic series.
                const double index = 1.6 * std::exp(-t / 0.25);
                s = static_cast<float>(
                    std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * 3.5 * t)) *
                    std::exp(-t / 0.9));
                s +=
                    static_cast<float>(0.25 * std::sin(kTwoPi * f * 2.0 * t) * std::exp(-t / 0.35));
                // The release runs from `held + 1.9` to `held + 2.2`, exactly the end of the
                // buffer.
                s *= Attack(t, 0.002) * Release(t, held + 1.9, 0.3) * 0.35f;
                break;
            }
            case Instrument::Flute: {
                // The vibrato, 12 cents deep, fades in over the first quarter of a second.
                const double vib = t > 0.25 ? 1.0 : t / 0.25;
                const double ff =
                    f * std::pow(2.0, 12.0 / 1200.0 * vib * std::sin(kTwoPi * 5.0 * t));
                // The pitch varies, so the phase is summed step by step. Computing it as frequency
                // times `t` would bend the pitch more and more as the note went on.
                phase[0] += ff / fs;
                phase[0] -= std::floor(phase[0]);
                const double p = phase[0];
                s = static_cast<float>(std::sin(kTwoPi * p) + 0.22 * std::sin(kTwoPi * 2 * p) +
                                       0.07 * std::sin(kTwoPi * 3 * p));
                s += 0.06f *
                     filter.Process(rng_.Bipolar(), Synth::Filter::BandPass, f * 2.0, 3.0, fs);
                const float env = Attack(t, 0.07) *
                                  static_cast<float>(0.85 + 0.15 * std::exp(-t / 0.2)) *
                                  Release(t, held, 0.12);
                s *= env * 0.32f;
                break;
            }
            case Instrument::Pad: {
                // About 8 cents flat, in tune, and 8 cents sharp; the three saws drift against
                // each other and thicken the sound.
                static constexpr double kDetune[3] = {-0.0045, 0.0, 0.0047};
                for (int k = 0; k < 3; ++k) {
                    phase[k] += f * (1.0 + kDetune[k]) / fs;
                    phase[k] -= std::floor(phase[k]);
                    s += Synth::Oscillator(Synth::Wave::Saw, phase[k], f / fs, 0.5);
                }
                s = filter.Process(s, Synth::Filter::LowPass, std::min(1400.0, f * 6.0), 0.6, fs);
                s *= Attack(t, 0.45) * Release(t, held, 0.8) * 0.12f;
                break;
            }
            case Instrument::Bass: {
                phase[0] += f / fs;
                phase[0] -= std::floor(phase[0]);
                s = Synth::Oscillator(Synth::Wave::Triangle, phase[0], 0, 0.5) +
                    0.6f * static_cast<float>(std::sin(kTwoPi * phase[0]));
                s = filter.Process(s, Synth::Filter::LowPass, 900.0, 0.7, fs);
                s *= Attack(t, 0.01) * static_cast<float>(0.6 + 0.4 * std::exp(-t / 0.3)) *
                     Release(t, held, 0.08) * 0.4f;
                break;
            }
            case Instrument::Strings: {
                for (int k = 0; k < 2; ++k) {
                    phase[k] += f * (k ? 1.003 : 1.0) / fs;
                    phase[k] -= std::floor(phase[k]);
                    s += Synth::Oscillator(Synth::Wave::Saw, phase[k], f / fs, 0.5);
                }
                const double cutoff = 900.0 + 1400.0 * std::exp(-t / 0.08);
                s = filter.Process(s, Synth::Filter::LowPass, cutoff, 0.8, fs);
                s *= Attack(t, 0.008) * static_cast<float>(0.35 + 0.65 * std::exp(-t / 0.12)) *
                     Release(t, held, 0.06) * 0.22f;
                break;
            }
            case Instrument::Brass: {
                const double ff = f * std::pow(2.0, 8.0 / 1200.0 * std::sin(kTwoPi * 5.5 * t));
                phase[0] += ff / fs;
                phase[0] -= std::floor(phase[0]);
                s = Synth::Oscillator(Synth::Wave::Saw, phase[0], f / fs, 0.5);
                // Opens from 0 to 1 in 80 ms, then sinks towards 0.6, so the cutoff goes from 300
                // Hz up to 2500 and back towards 1620. Both halves give 1 at 0.08, which avoids a
                // jump.
                const double open = t < 0.08 ? t / 0.08 : std::exp(-(t - 0.08) / 0.5) * 0.4 + 0.6;
                s = filter.Process(s, Synth::Filter::LowPass, 300.0 + 2200.0 * open, 0.9, fs);
                s *= Attack(t, 0.035) * Release(t, held, 0.1) * 0.26f;
                break;
            }
            case Instrument::Kick: {
                // The pitch drops from 130 Hz towards 45 Hz whatever note is given; Snare ignores
                // `f` too.
                const double ff = 45.0 + 85.0 * std::exp(-t / 0.03);
                phase[0] += ff / fs;
                s = static_cast<float>(std::sin(kTwoPi * phase[0]) * std::exp(-t / 0.16));
                if (t < 0.004) s += 0.3f * rng_.Bipolar();
                s *= 0.9f;
                break;
            }
            case Instrument::Snare: {
                s = static_cast<float>(0.5 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.05));
                s += filter.Process(rng_.Bipolar(), Synth::Filter::BandPass, 2600.0, 0.7, fs) *
                     static_cast<float>(std::exp(-t / 0.09)) * 1.4f;
                s *= 0.45f;
                break;
            }
            case Instrument::Tom: {
                // Starts at the written pitch and sinks towards three quarters of it.
                const double ff = f * (0.75 + 0.25 * std::exp(-t / 0.12));
                phase[0] += ff / fs;
                s = static_cast<float>(std::sin(kTwoPi * phase[0]) * std::exp(-t / 0.2));
                s += filter.Process(rng_.Bipolar(), Synth::Filter::LowPass, 1500.0, 0.7, fs) *
                     static_cast<float>(std::exp(-t / 0.02)) * 0.5f;
                s *= 0.65f;
                break;
            }
            case Instrument::Timpani: {
                const double ff = f * (1.0 + 0.02 * std::exp(-t / 0.1));
                phase[0] += ff / fs;
                phase[1] += ff * 1.5 / fs;
                phase[2] += ff * 1.98 / fs;
                s = static_cast<float>(std::sin(kTwoPi * phase[0]) * std::exp(-t / 0.8) +
                                       0.5 * std::sin(kTwoPi * phase[1]) * std::exp(-t / 0.4) +
                                       0.25 * std::sin(kTwoPi * phase[2]) * std::exp(-t / 0.3));
                s += filter.Process(rng_.Bipolar(), Synth::Filter::LowPass, 900.0, 0.7, fs) *
                     static_cast<float>(std::exp(-t / 0.03)) * 0.6f;
                s *= Release(t, tail - 0.3, 0.3) * 0.5f;
                break;
            }
            case Instrument::Shaker: {
                s = filter.Process(rng_.Bipolar(), Synth::Filter::HighPass, 6000.0, 0.7, fs);
                s *= Attack(t, 0.012) *
                     static_cast<float>(std::exp(-std::max(0.0, t - 0.012) / 0.03)) * 0.35f;
                break;
            }
            case Instrument::WoodBlock: {
                s = static_cast<float>(std::sin(kTwoPi * f * t) * std::exp(-t / 0.035));
                s += filter2.Process(rng_.Bipolar(), Synth::Filter::BandPass, f * 1.8, 2.0, fs) *
                     static_cast<float>(std::exp(-t / 0.01));
                s *= 0.4f;
                break;
            }
        }
        out[i] = s * v;
    }
    if (instrument == Instrument::Harp || instrument == Instrument::Pizz) {
        // Additive string: each partial is a decaying phasor turned a little
        // every sample; upper partials die away faster than the fundamental.
        const bool pizz = instrument == Instrument::Pizz;
        // Keeps the highest partial at or below 0.45 of the sample rate, so none folds back as a
        // false tone. At 44100 Hz, a 4000 Hz note gets 4 partials.
        const int partials = std::min(pizz ? 6 : 10, static_cast<int>(fs * 0.45 / f));
        for (int k = 1; k <= partials; ++k) {
            const double w = kTwoPi * f * k / fs;
            const double c = std::cos(w);
            const double sn = std::sin(w);
            // Loss per sample, divided by the rate so that the ring lasts equally long at any
            // rate. The harp's first partial decays at 2.7 per second, its tenth at 12.6.
            const double decay = std::exp(-((pizz ? 5.0 : 1.6) + (pizz ? 2.5 : 1.1) * k) / fs);
            double re = 1.0 / std::pow(k, pizz ? 1.6 : 1.25);
            double im = 0.0;
            for (size_t i = 0; i < out.size(); ++i) {
                out[i] += static_cast<float>(im);
                // The new real part is kept aside because the imaginary part still needs the old
                // one.
                const double nr = (re * c - im * sn) * decay;
                im = (re * sn + im * c) * decay;
                re = nr;
            }
        }
        const double ring = held + (pizz ? 0.2 : 1.8);
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = i / fs;
            out[i] *= Attack(t, 0.003) * Release(t, ring, 0.3) * 0.45f * v;
        }
    }
    if (drum) {
        // Drums ring out on their own; cut the last few milliseconds softly.
        const size_t fade = std::min(out.size(), static_cast<size_t>(0.01 * fs));
        // The last sample gets a gain of 0, and the gain rises going backwards through the final
        // 10 ms.
        for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}

// Only reads the dry buffers, so it can be called again with other settings. The dry signal keeps
// its level and the reverb is added on top.
std::vector<float> Sequencer::Render(float reverb, float peak) {
    const size_t n = left_.size();
    std::vector<float> out(2 * n, 0.0f);
    Reverb rl(rate_, 0);
    // Slightly longer lines on the right make the two tails differ, which widens a reverb fed from
    // one mono mix.
    Reverb rr(rate_, 23);
    // A loop warms the reverb up on a first pass so that its tail from the end
    // is already ringing at the start of the kept pass.
    const int passes = loop_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (size_t i = 0; i < n; ++i) {
            const float in = (left_[i] + right_[i]) * 0.5f;
            const float wl = rl.Process(in);
            const float wr = rr.Process(in);
            if (keep) {
                out[2 * i] = left_[i] + reverb * wl;
                out[2 * i + 1] = right_[i] + reverb * wr;
            }
        }
    }
    float largest = 0.0f;
    for (float s : out) largest = std::max(largest, std::fabs(s));
    // A silent piece stays silent instead of being divided by zero.
    if (largest > 0.0f) {
        const float scale = peak / largest;
        for (float& s : out) s *= scale;
    }
    // Only a one-shot piece is faded, over its last 0.2 seconds; a fade in a loop would leave a
    // dip at the seam. It comes after the scaling, so it can only lower the level.
    if (!loop_) {
        const size_t fade = std::min(n, static_cast<size_t>(0.2 * rate_));
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / fade;
            out[2 * (n - 1 - i)] *= g;
            out[2 * (n - 1 - i) + 1] *= g;
        }
    }
    return out;
}

}  // namespace glowwood
