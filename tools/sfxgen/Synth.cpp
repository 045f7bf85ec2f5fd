/*
 * Builds sound in one float buffer: Add mixes a layer on top of what is there, and the remaining
 * steps rework the whole buffer in place. Within Add, each sample goes from sweep to oscillator or
 * noise, then filter, envelope and tremolo, before it is summed. Layers share the buffer and its
 * random generator, so the order of Add calls changes the noise. Nothing limits the sum as layers
 * pile up; Drive and Normalize act on level only when called.
 */
#include "sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glowwood {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-limited step correction for square and saw (polyBLEP).
double PolyBlep(double t, double dt) {
    // `t` is the phase in 0..1 and `dt` the phase step per sample, so only samples within one step
    // of the jump are altered. At t = 0 the result is -1, which puts a square's rising edge at 1 -
    // 1 = 0, halfway through the jump.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Moves by equal ratios, so pitch glides evenly: 400 to 100 at u = 0.5 gives 200. A zero or
// negative end holds `from`, which is how a target of 0 means no sweep.
double Sweep(double from, double to, double u) {
    if (to <= 0.0 || from <= 0.0) return from;
    return from * std::pow(to / from, u);
}

}  // namespace

// Shifts and xors map a nonzero state to another nonzero state; zero would stay zero forever,
// hence the constructor's replacement seed.
uint32_t Synth::Random::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Synth::Random::Unit() {
    // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
    return static_cast<float>(Next() >> 8) / 16777216.0f;
}

float Synth::Random::Bipolar() {
    return Unit() * 2.0f - 1.0f;
}

float Synth::Svf::Process(float x, Filter kind, double cutoff, double q, double sampleRate) {
    if (kind == Filter::None) return x;
    // The tangent below grows without bound towards half the sample rate, so the cutoff is held
    // under it.
    cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * cutoff / sampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // The two integrator states carry over to the next sample, so one Svf must serve a single
    // continuous signal.
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (kind) {
        case Filter::LowPass:
            return static_cast<float>(v2);
        case Filter::BandPass:
            return static_cast<float>(v1);
        case Filter::HighPass:
            return static_cast<float>(x - k * v1 - v2);
        case Filter::None:
            break;
    }
    return x;
}

Synth::Synth(int sampleRate, double seconds, uint32_t seed)
    : rate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate)))),
      rng_(seed) {}

double Synth::MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

float Synth::EnvelopeAt(const Envelope& env, double t, double length) {
    double e;
    // With an attack of 0 this test fails at t = 0, so the division is never reached.
    if (t < env.attack) {
        e = t / env.attack;
    } else if (env.decay > 0.0) {
        e = env.sustain + (1.0 - env.sustain) * std::exp(-(t - env.attack) / env.decay);
    } else {
        e = env.sustain;
    }
    const double left = length - t;
    // The release scales whatever level the decay has reached: with 0.01 s of release and 0.005 s
    // left, it is halved.
    if (env.release > 0.0 && left < env.release) e *= std::max(0.0, left / env.release);
    return static_cast<float>(e);
}

float Synth::Oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // Shifts the phase so that the falling edge at `duty` lands on 0: duty 0.25 at phase
            // 0.25 gives 1.0, which wraps to 0.
            double shifted = phase + (1.0 - duty);
            shifted -= std::floor(shifted);
            v -= PolyBlep(shifted, dt);
            return static_cast<float>(v);
        }
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
        case Wave::Noise:
        case Wave::HeldNoise:
            break;
    }
    return 0.0f;
}

void Synth::Add(const Layer& layer) {
    const size_t total = samples_.size();
    if (total == 0) return;
    const long first = std::lround(layer.start * rate_);
    const long count = std::lround(layer.length * rate_);
    const double fs = rate_;
    double phase = 0.0;
    double modPhase = 0.0;
    // Drawn for every wave, so even a sine layer advances the generator and alters the noise of
    // later layers.
    float held = rng_.Bipolar();
    Svf filter;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (layer.wrap) {
            at %= static_cast<long>(total);
            // The remainder of a negative number is negative or zero in C++, so a start before 0
            // is moved to the buffer's end.
            if (at < 0) at += static_cast<long>(total);
        } else if (at < 0 || at >= static_cast<long>(total)) {
            // Skipped samples draw no noise and leave the phase alone, but time still counts: a
            // layer starting before 0 enters with its envelope and sweep already under way.
            continue;
        }
        const double t = i / fs;
        // Runs from 0 to exactly 1 on the last sample; a one-sample layer stays at 0 instead of
        // dividing by zero.
        const double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        double f = Sweep(layer.freq, layer.freqEnd, u);
        if (layer.vibratoHz > 0.0) {
            f *=
                std::pow(2.0, layer.vibratoCents / 1200.0 * std::sin(kTwoPi * layer.vibratoHz * t));
        }

        float v;
        if (layer.wave == Wave::Noise) {
            v = rng_.Bipolar();
        } else if (layer.wave == Wave::HeldNoise) {
            phase += f / fs;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                held = rng_.Bipolar();
            }
            v = held;
        } else {
            double p = phase;
            if (layer.fmRatio > 0.0) {
                const double index = layer.fmIndexEnd >= 0.0
                                         ? layer.fmIndex + (layer.fmIndexEnd - layer.fmIndex) * u
                                         : layer.fmIndex;
                // The index is in radians and the phase in cycles, hence the division. The offset
                // can push `p` outside 0..1, so it is wrapped before Oscillator sees it.
                p += index * std::sin(modPhase) / kTwoPi;
                modPhase += kTwoPi * f * layer.fmRatio / fs;
                if (modPhase > kTwoPi) modPhase -= kTwoPi;
                p -= std::floor(p);
            }
            v = Oscillator(layer.wave, p, f / fs, layer.duty);
            phase += f / fs;
            phase -= std::floor(phase);
        }

        if (layer.filter != Filter::None) {
            v = filter.Process(v, layer.filter, Sweep(layer.cutoff, layer.cutoffEnd, u), layer.q,
                               fs);
        }
        float gain = layer.amp * EnvelopeAt(layer.env, t, layer.length);
        if (layer.tremoloHz > 0.0) {
            // Swings the gain between 1 - depth and 1: a depth of 0.4 gives 0.6 to 1.
            gain *=
                1.0f - layer.tremoloDepth *
                           static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * layer.tremoloHz * t));
        }
        samples_[static_cast<size_t>(at)] += v * gain;
    }
}

void Synth::Echo(double delay, float feedback, float mix) {
    const size_t d = static_cast<size_t>(std::max(1.0, std::round(delay * rate_)));
    std::vector<float> line(d, 0.0f);
    size_t at = 0;
    for (float& s : samples_) {
        const float delayed = line[at];
        // Stored before the mix is added, so `mix` sets loudness without affecting the repeats. An
        // impulse of 1 with feedback 0.5 and mix 0.3 returns as 0.3, then 0.15. Repeats beyond the
        // buffer's end are lost.
        line[at] = s + delayed * feedback;
        s += delayed * mix;
        at = (at + 1) % d;
    }
}

void Synth::Drive(float drive) {
    const float norm = std::tanh(drive);
    for (float& s : samples_) s = std::tanh(s * drive) / norm;
}

void Synth::DcBlock() {
    const double r = 1.0 - 2.0 * std::numbers::pi * 20.0 / rate_;
    double x1 = 0.0;
    double y1 = 0.0;
    for (float& s : samples_) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void Synth::Normalize(float peak) {
    float largest = 0.0f;
    for (float s : samples_) largest = std::max(largest, std::fabs(s));
    // A silent or empty buffer is left as it is, since there is no peak to divide by.
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& s : samples_) s *= scale;
}

void Synth::FadeEdges(double in, double out) {
    const size_t n = samples_.size();
    const size_t fin = std::min(n, static_cast<size_t>(in * rate_));
    const size_t fout = std::min(n, static_cast<size_t>(out * rate_));
    for (size_t i = 0; i < fin; ++i) samples_[i] *= static_cast<float>(i) / fin;
    for (size_t i = 0; i < fout; ++i) samples_[n - 1 - i] *= static_cast<float>(i) / fout;
}

void Synth::LoopCrossfade(double seconds) {
    // Capped at half the buffer so that the tail being read never overlaps the start being
    // written.
    const size_t x = std::min(samples_.size() / 2, static_cast<size_t>(seconds * rate_));
    if (x == 0) return;
    const size_t keep = samples_.size() - x;
    for (size_t i = 0; i < x; ++i) {
        const float w = static_cast<float>(i) / x;
        // At i = 0 the weight is all tail, so the new first sample is the one that used to follow
        // the new last sample, and the loop point is continuous. A 1.1 s buffer with 0.1 s of fade
        // becomes a 1.0 s loop.
        samples_[i] = samples_[i] * w + samples_[keep + i] * (1.0f - w);
    }
    samples_.resize(keep);
}

}  // namespace glowwood
