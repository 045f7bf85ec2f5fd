#pragma once
#include <cstdint>
#include <vector>

namespace glowwood {

// A mono sample buffer that sound effects are built in, one layer at a time:
// an oscillator or noise with a pitch sweep, an envelope and a swept filter.
// Everything is deterministic: noise comes from the buffer's own seeded
// generator, in the order the layers are added.
class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Noise, HeldNoise };
    enum class Filter { None, LowPass, HighPass, BandPass };

    // Linear rise over `attack`, then an exponential fall towards `sustain`
    // with time constant `decay` (0 keeps the level at `sustain` at once),
    // and a linear fade to silence over the last `release` seconds.
    struct Envelope {
        double attack = 0.002;
        double decay = 0.1;
        float sustain = 0.0f;
        double release = 0.01;
    };

    struct Layer {
        Wave wave = Wave::Sine;
        double start = 0.0;    // seconds into the buffer
        double length = 0.2;   // seconds
        double freq = 440.0;   // Hz; for HeldNoise the rate at which a new value is drawn
        double freqEnd = 0.0;  // sweep target (exponential); 0 keeps `freq`
        double vibratoHz = 0.0;
        double vibratoCents = 0.0;
        double fmRatio = 0.0;  // modulator frequency / freq; 0 is no FM
        double fmIndex = 0.0;
        double fmIndexEnd = -1.0;  // index at the end of the layer; below 0 keeps `fmIndex`
        double duty = 0.5;         // Square only
        float amp = 1.0f;
        Envelope env;
        Filter filter = Filter::None;
        double cutoff = 2000.0;
        double cutoffEnd = 0.0;  // sweep target (exponential); 0 keeps `cutoff`
        double q = 0.707;
        double tremoloHz = 0.0;
        float tremoloDepth = 0.0f;  // 0..1
        bool wrap = false;          // samples past the end continue at the start (for loops)
    };

    // A small xorshift generator: the same seed gives the same noise everywhere.
    class Random {
    public:
        explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
        uint32_t Next();
        float Bipolar();  // -1..1
        float Unit();     // 0..1
        double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

    private:
        uint32_t state_;
    };

    // A state-variable filter whose cutoff may change every sample.
    class Svf {
    public:
        float Process(float x, Filter kind, double cutoff, double q, double sampleRate);

    private:
        double ic1 = 0.0;
        double ic2 = 0.0;
    };

    Synth(int sampleRate, double seconds, uint32_t seed);

    int SampleRate() const { return rate_; }
    double Seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    std::vector<float>& Samples() { return samples_; }
    Random& Rng() { return rng_; }

    void Add(const Layer& layer);
    // Feedback echo over the whole buffer.
    void Echo(double delay, float feedback, float mix);
    // Soft saturation: tanh(drive·x) scaled back to the same peak.
    void Drive(float drive);
    // Removes any constant offset (a gentle high-pass near 20 Hz).
    void DcBlock();
    // Scales the buffer so that its largest sample is `peak`.
    void Normalize(float peak);
    // Short fades at both ends so that nothing clicks.
    void FadeEdges(double in, double out);
    // Makes the buffer loop without a seam: its last `seconds` are faded into
    // its start and then cut off. Build a loop of length L in a buffer of
    // L + seconds.
    void LoopCrossfade(double seconds);

    static double MidiToHz(double midi);
    static float EnvelopeAt(const Envelope& env, double t, double length);
    static float Oscillator(Wave wave, double phase, double dt, double duty);

private:
    int rate_;
    std::vector<float> samples_;
    Random rng_;
};

}  // namespace glowwood
