/*
 * Composes the game's music in code and returns it as float samples. Most pieces follow one path:
 * a chord string becomes a list with one chord per bar, the helpers write pads, bass figures and
 * arpeggios from that list into a Sequencer, tunes and drum patterns are laid on top, and Render
 * comes last, once the notes are in. Times are in beats, so bar n (from 0) begins at n * kBar. The
 * chord list also sets the length of a looping piece, so changing it means adjusting tunes and
 * pattern counts too. Forest instead layers noise and bird calls in two Synths, one for each ear.
 */
#include "sfxgen/Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sfxgen/Sequencer.h"

namespace glowwood {

namespace {

using I = Sequencer::Instrument;
// Every clip here is both rendered and labelled with this one rate, so pitch and speed stay right
// on playback.
constexpr int kRate = Music::kSampleRate;
constexpr double kBar = 4.0;  // every piece is in four beats to the bar

// A chord of the progression: its root in the octave from C2 up to B2 and
// its tones as semitones above the root.
struct Chord {
    // ChordOf keeps this within 36 to 47, so a flat or sharp never moves a chord into another
    // octave.
    int root = 36;
    // The first three are the triad and a seventh, if there is one, comes fourth. Palette relies
    // on finding at least three.
    std::vector<int> tones;
};

// "F", "Dm", "Bb", "C#m", "G7", "Bdim".
Chord ChordOf(std::string_view symbol) {
    // Indexed by letter from A, but counted in semitones above C, which is why the values drop to
    // 0 at the third entry.
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (symbol.empty() || symbol[0] < 'A' || symbol[0] > 'G') {
        throw std::invalid_argument("bad chord \"" + std::string(symbol) + "\"");
    }
    // Worked example: "Bb" takes 11 for B, loses 1 for the flat and gives root 46 with an empty
    // kind, so a major triad. "C#m" gives 0 + 1, root 37, and kind "m".
    int pitch = kSteps[symbol[0] - 'A'];
    size_t i = 1;
    // Only the character straight after the letter can be an accidental, so "Bdim" keeps its B and
    // leaves "dim" as the kind.
    if (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) {
        pitch += symbol[i] == '#' ? 1 : -1;
        ++i;
    }
    // Wraps into 0..11. "Cb" would give -1, and adding 12 first keeps the remainder from being
    // negative: it becomes 11.
    pitch = (pitch + 12) % 12;
    std::string_view kind = symbol.substr(i);
    Chord c;
    c.root = 36 + pitch;
    if (kind.empty()) {
        c.tones = {0, 4, 7};
    } else if (kind == "m") {
        c.tones = {0, 3, 7};
    } else if (kind == "7") {
        c.tones = {0, 4, 7, 10};
    } else if (kind == "m7") {
        c.tones = {0, 3, 7, 10};
    } else if (kind == "dim") {
        c.tones = {0, 3, 6};
    } else {
        // A misspelt chord stops the generator with the whole symbol in the message rather than
        // yielding a wrong harmony.
        throw std::invalid_argument("bad chord \"" + std::string(symbol) + "\"");
    }
    return c;
}

// Splits at spaces. Repeated spaces yield empty pieces, which are skipped before ChordOf could
// reject them, and an empty string gives no chords.
std::vector<Chord> Progression(std::string_view symbols) {
    std::vector<Chord> chords;
    size_t at = 0;
    while (at < symbols.size()) {
        size_t end = symbols.find(' ', at);
        if (end == std::string_view::npos) end = symbols.size();
        if (end > at) chords.push_back(ChordOf(symbols.substr(at, end - at)));
        at = end + 1;
    }
    return chords;
}

// The triad tones (no seventh) of a chord over two octaves from `octave`
// (2 is the root's own octave): an arpeggio's palette.
std::vector<int> Palette(const Chord& c, int octave) {
    std::vector<int> notes;
    for (int o = 0; o < 2; ++o) {
        // For "F" (root 41) and octave 3 this yields 53, 57, 60, 65, 69, 72. There are six notes
        // in rising order, which is why arpeggio digits run from 0 to 5.
        for (size_t k = 0; k < 3; ++k) notes.push_back(c.root + 12 * (octave - 2 + o) + c.tones[k]);
    }
    return notes;
}

// Sustained chords, one per bar.
void Pads(Sequencer& s, const std::vector<Chord>& chords, float velocity) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        for (int tone : chords[bar].tones) {
            // Uses all the tones, so unlike the arpeggios a pad does sound the seventh. The notes
            // lie one octave above the chord's root and last exactly until the next bar.
            s.Note(I::Pad, bar * kBar, kBar, chords[bar].root + 12 + tone, velocity, 0.0f);
        }
    }
}

// A bass figure repeated every bar: semitones above the root, one per step.
void Figure(Sequencer& s, I instrument, const std::vector<Chord>& chords,
            const std::vector<int>& steps, double stepBeats, int octave, float velocity, float pan,
            size_t firstBar = 0) {
    // The steps are fixed distances from the root and ignore the chord's kind: a step of 3 is a
    // minor third even over a major chord. Figures made of 0, 7 and 12 fit both major and minor.
    for (size_t bar = firstBar; bar < chords.size(); ++bar) {
        const int base = chords[bar].root + 12 * (octave - 2);
        // Steps that would start at or past the bar line are dropped. A list shorter than the bar
        // isn't repeated and leaves the rest of the bar silent.
        for (size_t i = 0; i < steps.size() && i * stepBeats < kBar; ++i) {
            s.Note(instrument, bar * kBar + i * stepBeats, stepBeats, base + steps[i], velocity,
                   pan);
        }
    }
}

// An arpeggio repeated every bar: each digit picks a note of the palette,
// '.' rests.
void Arpeggio(Sequencer& s, I instrument, const std::vector<Chord>& chords,
              std::string_view pattern, double stepBeats, int octave, float velocity, float pan,
              size_t firstBar = 0) {
    for (size_t bar = firstBar; bar < chords.size(); ++bar) {
        const std::vector<int> notes = Palette(chords[bar], octave);
        for (size_t i = 0; i < pattern.size() && i * stepBeats < kBar; ++i) {
            // Any character outside 0..5 counts as a rest, not just the dot, which also keeps the
            // index below inside the six palette notes.
            if (pattern[i] < '0' || pattern[i] > '5') continue;
            // Each note is held for one and a half steps, so it overlaps the next and the arpeggio
            // runs together.
            s.Note(instrument, bar * kBar + i * stepBeats, stepBeats * 1.5,
                   notes[static_cast<size_t>(pattern[i] - '0')], velocity, pan);
        }
    }
}

// Expects interleaved left and right samples. The buffer is moved into the clip, not copied.
GeneratedClip Stereo(std::vector<float> samples) {
    return {std::move(samples), 2, kRate};
}

}  // namespace

GeneratedClip Music::Menu(int take) {
    // Twelve chords make 48 beats. MenuSparkle has to keep the same progression, or the two tracks
    // drift out of harmony.
    const auto chords = Progression("F Dm Bb C F Am Bb C Dm Bb Gm C");
    Sequencer s(kRate, 84, chords.size() * kBar, 5000 + take);
    Pads(s, chords, 0.5f);
    Figure(s, I::Bass, chords, {0, 7}, 2.0, 2, 0.6f, 0.0f);
    Arpeggio(s, I::Harp, chords, "02345432", 0.5, 3, 0.45f, -0.3f);
    // A note without a length takes the one before it, and by that count this tune fills 32 beats,
    // bars 0 to 7. The flute then takes over for the last four bars with 16 beats.
    s.Line(I::Bell, 0,
           "A5:1 C6:0.5 A5 G5:1 F5 D5:1.5 E5:0.5 F5:1 A5 Bb5:1 A5:0.5 G5 F5:1 D5 "
           "E5:1.5 F5:0.5 G5:2 A5:1 C6:0.5 A5 G5:1 F5 E5:1.5 F5:0.5 E5:1 C5 "
           "D5:1 F5 Bb5 A5:0.5 G5 G5:3 r:1",
           0.6f, 0.25f);
    s.Line(I::Flute, 8 * kBar,
           "F5:1 A5 D6:1.5 C6:0.5 Bb5:1 A5 G5 F5 G5:1 Bb5 D6 C6:0.5 Bb5 A5:1 G5 E5 C5", 0.55f, 0.1f,
           -12);
    return Stereo(s.Render(0.35f, 0.75f));
}

GeneratedClip Music::MenuSparkle(int take) {
    // Same bars as "menu" at half the tempo and an octave down; played at
    // pitch 2 it sounds at the menu's tempo and pitch.
    const auto chords = Progression("F Dm Bb C F Am Bb C Dm Bb Gm C");
    Sequencer s(kRate, 42, chords.size() * kBar, 5100 + take);
    // A separate generator picks the notes. It is seeded from the take, so a given take repeats
    // the same choices.
    Synth::Random pick(5150 + take);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const std::vector<int> notes = Palette(chords[bar], 4);  // sounds in octaves 5 and 6
        for (int step = 0; step < 8; ++step) {
            // The on-beat steps are skipped about half the time while the off-beat ones always
            // play, which gives an uneven twinkle. The random number is drawn on even steps alone,
            // so altering this test shifts every later choice.
            if (step % 2 == 0 && pick.Unit() < 0.5f) continue;
            // Picks index 1 to 5, leaving out the lowest root of the palette.
            const int note = notes[1 + pick.Next() % 5];
            s.Note(I::Bell, bar * kBar + step * 0.5, 0.5, note, 0.35f + 0.2f * pick.Unit(),
                   pick.Bipolar() * 0.6f);
        }
    }
    std::vector<float> stereo = s.Render(0.4f, 0.7f);
    std::vector<float> mono(stereo.size() / 2);
    // Folds each left and right pair into one sample by averaging, so panning survives only as a
    // difference in level.
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    float largest = 0.0f;
    for (float v : mono) largest = std::max(largest, std::fabs(v));
    // Averaging can lower the peak, so it is brought back to 0.7. A silent buffer is left alone to
    // avoid dividing by zero.
    if (largest > 0.0f) {
        for (float& v : mono) v *= 0.7f / largest;
    }
    return {std::move(mono), 1, kRate};
}

GeneratedClip Music::Level(int take) {
    const auto chords = Progression("G Em C D G Em Am D C D Bm Em C D G D");
    Sequencer s(kRate, 100, chords.size() * kBar, 5200 + take);
    Pads(s, chords, 0.3f);
    Figure(s, I::Pizz, chords, {0, 7, 12, 7}, 1.0, 2, 0.75f, 0.0f);
    // Light chords on the off-beats.
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        // Each chord starts half a beat after the beat and lasts 0.4, so it ends just before the
        // next beat falls.
        for (int beat = 0; beat < 4; ++beat) {
            for (int tone : chords[bar].tones) {
                s.Note(I::Harp, bar * kBar + beat + 0.5, 0.4, chords[bar].root + 24 + tone, 0.2f,
                       0.35f);
            }
        }
    }
    // The five strings join into one tune of 64 beats: the first three cover bars 0 to 7, the last
    // two bars 8 to 15. The bell line below repeats those last two, so edit both together.
    const char* tune =
        "D5:0.5 B4 G4 B4 D5:1 G5 E5:1 D5:0.5 B4 G4:1 B4 C5:0.5 E5 G5:1 E5:0.5 C5 E5:1 "
        "D5:1.5 E5:0.5 F#5:1 A5 G5:0.5 F#5 G5 D5 B4:1 G4 E5:0.5 F#5 G5:1 B5 G5 "
        "A5:1 G5:0.5 E5 C5:1 E5 D5:3 r:1 "
        "E5:1 G5 C6:1.5 B5:0.5 A5:1 F#5 D5 A5 B5:1 A5:0.5 F#5 D5:1 F#5 G5:1 E5 B4:2 "
        "C5:0.5 D5 E5 G5 C6:1 G5 F#5:0.5 G5 A5 F#5 D5:2 G5:1 B5 D6 B5 A5:2 F#5:1 D5";
    s.Line(I::Flute, 0, tune, 0.6f, -0.2f);
    // The bells join an octave up for the second half.
    s.Line(I::Bell, 8 * kBar,
           "E5:1 G5 C6:1.5 B5:0.5 A5:1 F#5 D5 A5 B5:1 A5:0.5 F#5 D5:1 F#5 G5:1 E5 B4:2 "
           "C5:0.5 D5 E5 G5 C6:1 G5 F#5:0.5 G5 A5 F#5 D5:2 G5:1 B5 D6 B5 A5:2 F#5:1 D5",
           0.3f, 0.4f, 12);
    s.Pattern(I::WoodBlock, 0, ".x.x", 1.0, static_cast<int>(chords.size()), 84, 0.35f, 0.5f);
    // This pattern is one beat long (two steps of 0.5), so it repeats once per beat, 64 times. The
    // wood block's fills a bar and repeats once per bar.
    s.Pattern(I::Shaker, 0, "ox", 0.5, static_cast<int>(chords.size() * kBar), 0, 0.25f, -0.5f);
    return Stereo(s.Render(0.25f, 0.75f));
}

GeneratedClip Music::Forest(int take) {
    // Wind in the leaves and birds far off: a loop of 30 seconds.
    constexpr double kLoop = 30.0;
    // Both sides are made half a second longer than the loop, giving LoopCrossfade material to
    // blend over the seam.
    constexpr double kFade = 0.5;
    Synth left(kRate, kLoop + kFade, 5300 + take);
    Synth right(kRate, kLoop + kFade, 5301 + take);
    // With no attack or release the wind keeps its level right up to both ends, so no dip is heard
    // where the loop joins.
    const Synth::Envelope steady = {.attack = 0.0, .decay = 0.0, .sustain = 1.0f, .release = 0.0};
    for (Synth* side : {&left, &right}) {
        // The low rustle swells 4 times in 30 seconds. Tremolo rates here are whole cycles per
        // loop, so the swell is at the same point when the loop starts over.
        side->Add({.wave = Synth::Wave::Noise,
                   .length = kLoop + kFade,
                   .amp = 0.5f,
                   .env = steady,
                   .filter = Synth::Filter::LowPass,
                   .cutoff = 450,
                   .tremoloHz = 4.0 / kLoop,
                   .tremoloDepth = 0.5f});
        // A thinner, higher band of wind. The left side swells 6 times per loop and the right 7,
        // so the sound wanders between the ears yet still closes on itself.
        side->Add({.wave = Synth::Wave::Noise,
                   .length = kLoop + kFade,
                   .amp = 0.12f,
                   .env = steady,
                   .filter = Synth::Filter::BandPass,
                   .cutoff = 900,
                   .q = 0.8,
                   .tremoloHz = side == &left ? 6.0 / kLoop : 7.0 / kLoop,
                   .tremoloDepth = 0.8f});
    }
    Synth::Random birds(5350 + take);
    for (int chirp = 0; chirp < 14; ++chirp) {
        // Starting by second 29 leaves room for the longest call: four syllables of at most 0.09
        // plus 0.03 of gap take 0.48 seconds, so none reaches the loop's end.
        double at = birds.Range(0.0, kLoop - 1.0);
        const double pan = birds.Range(-0.9, 0.9);
        // Turns the pan into an angle whose cosine and sine are the left and right gains. Their
        // squares add up to 1, so loudness holds across the field: pan 0 gives about 0.707 on each
        // side.
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        const double base = birds.Range(2500, 3800);
        // Decided once per bird, so all its syllables glide the same way, up or down by a factor
        // of 1.3.
        const bool up = birds.Unit() < 0.5f;
        const int syllables = 2 + static_cast<int>(birds.Next() % 3);
        const float amp = static_cast<float>(birds.Range(0.12, 0.2));
        for (int k = 0; k < syllables; ++k) {
            const double length = birds.Range(0.05, 0.09);
            Synth::Layer call = {
                .wave = Synth::Wave::Sine,
                .start = at,
                .length = length,
                .freq = up ? base : base * 1.3,
                .freqEnd = up ? base * 1.3 : base,
                .vibratoHz = 30,
                .vibratoCents = 80,
                .amp = amp,
                .env = {.attack = 0.01, .decay = 0.04, .sustain = 0.2f, .release = 0.02}};
            // The same layer goes to both sides and differs only in gain, so the call is heard as
            // one bird at one place.
            call.amp = amp * static_cast<float>(std::cos(angle));
            left.Add(call);
            call.amp = amp * static_cast<float>(std::sin(angle));
            right.Add(call);
            at += length + 0.03;
        }
    }
    // Must come after all layers are added, since it works on the finished samples, and with the
    // same fade on both sides so their lengths stay equal for the loops below.
    left.LoopCrossfade(kFade);
    right.LoopCrossfade(kFade);
    const auto& l = left.Samples();
    const auto& r = right.Samples();
    float largest = 0.0f;
    for (size_t i = 0; i < l.size(); ++i)
        largest = std::max({largest, std::fabs(l[i]), std::fabs(r[i])});
    // One factor from the louder side scales both, which keeps the birds where they were panned.
    // The peak becomes 0.5, or silence stays as it is.
    const float scale = largest > 0.0f ? 0.5f / largest : 1.0f;
    std::vector<float> out(2 * l.size());
    for (size_t i = 0; i < l.size(); ++i) {
        out[2 * i] = l[i] * scale;
        out[2 * i + 1] = r[i] * scale;
    }
    return Stereo(std::move(out));
}

GeneratedClip Music::Spider(int take) {
    const auto chords = Progression("Dm Dm Bb A Dm Dm Gm A Bb C A A Dm Bb Gm A");
    Sequencer s(kRate, 120, chords.size() * kBar, 5400 + take);
    Pads(s, chords, 0.45f);
    // A creeping ostinato: root, minor third, and the semitones either side.
    Figure(s, I::Strings, chords, {12, 12, 15, 12, 13, 12, 11, 12}, 0.5, 2, 0.55f, -0.2f);
    Figure(s, I::Pizz, chords, {0, 0, 0, 0}, 1.0, 2, 0.4f, 0.1f);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        s.Note(I::Timpani, bar * kBar, 1.0, chords[bar].root, 0.7f, 0.0f);
        // Odd bars get a second, softer stroke halfway through the third beat, making a two-bar
        // pulse.
        if (bar % 2 == 1) s.Note(I::Timpani, bar * kBar + 2.5, 1.0, chords[bar].root, 0.5f, 0.0f);
    }
    // Sixteen steps of a quarter beat make one bar. Entering at bar 4 leaves 12 repeats, and the
    // snare, from bar 8, has 8. Start and count must add up to the 16 bars.
    s.Pattern(I::Tom, 4 * kBar, "x..x..x...x.x...", 0.25, 12, 50, 0.45f, 0.3f);
    s.Pattern(I::Snare, 8 * kBar, "............x...", 0.25, 8, 0, 0.5f, 0.0f);
    s.Pattern(I::Shaker, 0, "o.o.o.o.o.o.o.o.", 0.25, static_cast<int>(chords.size()), 0, 0.3f,
              0.5f);
    s.Line(I::Bell, 4 * kBar, "A5:1 Bb5 A5 G#5 A5:2 F5:1 E5 D5:1 E5 F5 G5 A5:2 C#6:2", 0.55f, 0.3f);
    // The brass fills bars 8 to 11, exactly the gap between the two bell phrases in bars 4 to 7
    // and 12 to 15.
    s.Line(I::Brass, 8 * kBar, "D4:2 F4:2 E4:4 C#4:4 E4:4", 0.5f, 0.0f);
    s.Line(I::Bell, 12 * kBar, "D6:1 C6 Bb5 A5 Bb5:2 A5:1 G5 F5:1 E5 D5 E5 C#5:2 E5:2", 0.55f,
           0.3f);
    return Stereo(s.Render(0.3f, 0.75f));
}

GeneratedClip Music::Butterfly(int take) {
    const auto chords = Progression("Em C D B Em C Am B C D Em Em Am B Em B");
    Sequencer s(kRate, 132, chords.size() * kBar, 5500 + take);
    Pads(s, chords, 0.35f);
    // Fluttering harp, like wings.
    Arpeggio(s, I::Harp, chords, "0123454321234543", 0.25, 4, 0.28f, 0.35f);
    Figure(s, I::Bass, chords, {0, 7}, 2.0, 2, 0.6f, 0.0f);
    const int bars = static_cast<int>(chords.size());
    s.Pattern(I::Kick, 0, "x.......x.......", 0.25, bars, 0, 0.7f, 0.0f);
    // Starts four bars in, hence four repeats fewer, so it stops with the piece.
    s.Pattern(I::Snare, 4 * kBar, "....x.......x...", 0.25, bars - 4, 0, 0.45f, 0.1f);
    s.Pattern(I::Shaker, 0, "ox", 0.5, bars * 4, 0, 0.25f, -0.5f);
    s.Line(I::Flute, 0,
           "B4:1.5 E5:0.5 G5:1 B5 C6:2 B5:1 G5 A5:1.5 F#5:0.5 D5:1 A5 F#5:2 D#5 "
           "E5:1 G5 B5 E6 D6 C6 G5 E5 A5 C6 E6 C6 B5:3 r:1 "
           "G5:1 E5 C5 E5 F#5 A5 D6:2 B5:1 A5:0.5 G5 F#5:1 E5 E5:3 r:1 "
           "C6:1 B5 A5 E5 D#5 F#5 B5:2 G5:1 F#5 E5 B4 D#5:2 F#5",
           0.6f, -0.25f);
    return Stereo(s.Render(0.3f, 0.75f));
}

GeneratedClip Music::LastBoss(int take) {
    const auto chords = Progression("Cm Cm Ab Bb Cm Cm Fm G Ab Bb Cm Cm Fm G Cm Cm Ab Bb G G");
    Sequencer s(kRate, 140, chords.size() * kBar, 5600 + take);
    Pads(s, chords, 0.35f);
    Figure(s, I::Strings, chords, {12, 12, 24, 12, 12, 19, 12, 20}, 0.5, 2, 0.55f, -0.15f);
    Figure(s, I::Bass, chords, {0, 0, 0, 0}, 1.0, 2, 0.6f, 0.0f);
    const int bars = static_cast<int>(chords.size());
    s.Pattern(I::Kick, 0, "x...x...x...x...", 0.25, bars, 0, 0.75f, 0.0f);
    s.Pattern(I::Snare, 4 * kBar, "....x.......x...", 0.25, bars - 4, 0, 0.5f, 0.1f);
    for (int bar = 0; bar < bars; ++bar) {
        s.Note(I::Timpani, bar * kBar, 1.0, chords[static_cast<size_t>(bar)].root, 0.5f, 0.0f);
        // The last bar of every four ends in a tom roll: four hits from beat 3, the last ending on
        // the bar line. Pitch falls from 55 to 45 as the pan moves from 0.3 to -0.3.
        if (bar % 4 == 3) {
            static constexpr int kFill[4] = {55, 52, 48, 45};
            for (int k = 0; k < 4; ++k) {
                s.Note(I::Tom, bar * kBar + 3.0 + 0.25 * k, 0.25, kFill[k], 0.6f, 0.3f - 0.2f * k);
            }
        }
    }
    s.Line(I::Bell, 0, "G5:1.5 Ab5:0.5 G5:2 r:4 Eb5:1.5 F5:0.5 D5:2 r:4", 0.45f, 0.3f);
    // The bell phrase above takes the first four bars. This melody covers the other 16 of the 20
    // and sounds an octave lower than written.
    s.Line(I::Brass, 4 * kBar,
           "C5:1.5 D5:0.5 Eb5:1 G5 F5:1 Eb5 D5:2 C5:1.5 D5:0.5 Eb5:1 F5 D5:2 B4 "
           "Eb5:1 F5 G5 Ab5 F5:1 G5 Bb5:2 G5:1.5 F5:0.5 Eb5:1 D5 C5:4 "
           "Ab5:1 G5 F5 C5 B4:1 D5 G5:2 Eb5:1 G5 C6:2 Bb5:1 Ab5 G5:2 "
           "C6:1.5 Bb5:0.5 Ab5:1 Eb5 D5:1 F5 Bb5:2 B5:2 D6 G5:2 F5:1 D5",
           0.55f, 0.1f, -12);
    return Stereo(s.Render(0.25f, 0.75f));
}

GeneratedClip Music::Ending(int take) {
    const auto chords = Progression("C Am F G C Em F G F G");
    Sequencer s(kRate, 72, chords.size() * kBar, 5700 + take);
    Pads(s, chords, 0.4f);
    Arpeggio(s, I::Harp, chords, "02345432", 0.5, 3, 0.35f, -0.3f);
    // A single step of four beats: one root held for the whole bar.
    Figure(s, I::Bass, chords, {0}, 4.0, 2, 0.5f, 0.0f);
    const char* tune =
        "E5:1 G5 C6:1.5 B5:0.5 A5:2 E5 F5:1 A5 C6 A5 G5:3 r:1 "
        "E5:1 G5 C6:1.5 D6:0.5 B5:2 G5 A5:1 C6 F6 E6:0.5 D6 D6:3 r:1 "
        "C6:1 A5 F5 A5 B5:2 D6:1 B5";
    s.Line(I::Flute, 0, tune, 0.55f, 0.15f, -12);
    // Repeats the flute's bars 4 to 7. The flute is moved down an octave and this is not, so the
    // bells ring an octave above it.
    s.Line(I::Bell, 4 * kBar, "E5:1 G5 C6:1.5 D6:0.5 B5:2 G5 A5:1 C6 F6 E6:0.5 D6 D6:3 r:1", 0.25f,
           0.4f);
    return Stereo(s.Render(0.4f, 0.75f));
}

GeneratedClip Music::Complete(int take) {
    // Three half-beat notes lead to the final chord at beat 1.5, where pad, bass and timpani enter
    // with the top note. That chord ends at 5.5, so the remaining 3.5 of the 9 beats let the sound
    // die away.
    Sequencer s(kRate, 120, 9, 5800 + take, /*loop=*/false);
    s.Line(I::Bell, 0, "C6:0.5 E6 G6 C7:4", 0.6f, 0.2f);
    s.Line(I::Harp, 0, "C5:0.5 E5 G5 C6:4", 0.5f, -0.2f);
    s.Line(I::Pad, 1.5, "C4+E4+G4+C5:4", 0.5f, 0.0f);
    s.Line(I::Bass, 1.5, "C3:4", 0.6f, 0.0f);
    s.Note(I::Timpani, 1.5, 1.0, 48, 0.5f, 0.0f);
    s.Line(I::Bell, 2.5, "G6:0.25 C7 E7 G7:2", 0.3f, 0.5f);
    return Stereo(s.Render(0.3f, 0.8f));
}

}  // namespace glowwood
