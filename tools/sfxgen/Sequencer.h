#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "sfxgen/Synth.h"

namespace glowwood {

// A tiny stereo sequencer for the game's music. Notes are placed in beats on a
// loop of fixed length; a note that rings past the end of the loop goes on at
// its start, and the reverb is run round the loop twice, so the rendered piece
// loops without a seam. A one-shot piece (loop = false) simply ends.
//
// Lines of notes are written as text: tokens separated by spaces, each a note
// name with octave ("C4", "F#5", "Bb3"), a chord ("C4+E4+G4") or a rest ("r"),
// optionally followed by ":beats". A duration carries over to the following
// tokens until another is given: "C5:0.5 E5 G5 C6:2" is three eighths and a
// half note at four beats per bar.
class Sequencer {
public:
    enum class Instrument {
        Harp,     // plucked string, bright
        Pizz,     // plucked string, short and dark (bass lines, ostinati)
        Bell,     // celesta-like FM bell
        Flute,    // breathy sine with vibrato
        Pad,      // soft detuned saws
        Bass,     // round triangle bass
        Strings,  // bowed staccato, for tense ostinati
        Brass,    // filtered saw with a swelling attack
        Kick,
        Snare,
        Tom,      // pitched by its note
        Timpani,  // pitched by its note
        Shaker,
        WoodBlock,
    };

    Sequencer(int sampleRate, double bpm, double beats, uint32_t seed, bool loop = true);

    double BeatSeconds() const { return 60.0 / bpm_; }
    double Seconds() const { return beats_ * BeatSeconds(); }

    void Note(Instrument instrument, double beat, double beats, double midi, float velocity,
              float pan);
    // Plays a line of text notes from `beat`; returns the beat after its last token.
    // Throws std::invalid_argument naming the bad token.
    double Line(Instrument instrument, double beat, std::string_view notes, float velocity,
                float pan, int transpose = 0);
    // A drum pattern: one character per step, 'x' full, 'o' soft, '.' silent,
    // repeated `times` times from `beat`.
    void Pattern(Instrument instrument, double beat, std::string_view steps, double stepBeats,
                 int times, double midi, float velocity, float pan);

    // Mixes in the reverb (0 dry .. 1 very wet), scales the piece to `peak` and
    // returns interleaved stereo samples.
    std::vector<float> Render(float reverb, float peak);

    // "C4" is 60. Throws std::invalid_argument for anything else than a note name.
    static double ParseNote(std::string_view name);
    // "C4+E4+G4" gives {60, 64, 67}.
    static std::vector<double> ParseChord(std::string_view chord);

private:
    std::vector<float> RenderNote(Instrument instrument, double seconds, double freq,
                                  float velocity);
    void Place(const std::vector<float>& note, double beat, float pan);

    int rate_;
    double bpm_;
    double beats_;
    bool loop_;
    Synth::Random rng_;
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace glowwood
