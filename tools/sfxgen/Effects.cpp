/*
 * Builds the game's sound effects from oscillators and noise instead of recordings. An effect
 * opens a Synth with its length and a seed, adds layers that are placed in time by their start and
 * length, may colour the mix with Drive or Echo, and ends in Finish, or in FinishLoop for the two
 * sounds that repeat. The seed is a block of one hundred per effect plus the take, so takes below
 * 100 do not share a seed with another effect. No state passes from one effect to the next.
 */
#include "sfxgen/Effects.h"

#include <algorithm>
#include <cmath>

#include "sfxgen/Synth.h"

namespace glowwood {

namespace {

using W = Synth::Wave;
using F = Synth::Filter;
using Layer = Synth::Layer;
using Env = Synth::Envelope;

// The same rate goes to the synth and onto the finished clip. If the two differed, the clip would
// play back at the wrong pitch and speed.
constexpr int kRate = Effects::kSampleRate;

// Percussive envelope: quick rise, exponential fall.
Env Hit(double decay, double attack = 0.001, double release = 0.01) {
    // With sustain at zero the sound falls towards silence, so decay decides how long a hit rings.
    // The defaults give a 1 ms attack, short enough to be heard as a click yet not a bare jump.
    return {.attack = attack, .decay = decay, .sustain = 0.0f, .release = release};
}

// Held envelope: rise, hold at `level`, fade over `release`.
Env Held(double attack, float level, double release) {
    // A zero decay takes the envelope straight from its attack to the held level. With attack and
    // release also zero, as in the loops, the level is flat from end to end.
    return {.attack = attack, .decay = 0.0, .sustain = level, .release = release};
}

// Ends a one-shot sound. Normalize comes last because the DC block and the edge fades both change
// the samples; run earlier, it would leave the peak somewhere other than the level asked for. The
// fades are 0.5 ms in and 4 ms out, so the start stays sharp while the end avoids a click. The
// samples are moved out, so the synth must not be used afterwards.
GeneratedClip Finish(Synth& s, float peak) {
    s.DcBlock();
    s.FadeEdges(0.0005, 0.004);
    s.Normalize(peak);
    return {std::move(s.Samples()), 1, kRate};
}

// Ends a repeating sound. There is no edge fade here, since a fade at both ends would be heard as
// a gap on each pass. The caller must render the crossfade time on top of the loop and pass the
// same figure: GearLoop renders 1.0 + 0.1 s and passes 0.1.
GeneratedClip FinishLoop(Synth& s, double crossfade, float peak) {
    s.LoopCrossfade(crossfade);
    s.Normalize(peak);
    return {std::move(s.Samples()), 1, kRate};
}

// A small FM bell, for chimes.
void Bell(Synth& s, double start, double freq, float amp, double decay, double ratio = 3.5,
          double index = 1.4) {
    // The length follows the decay, so a slower bell also gets more room: a decay of 0.12 gives
    // 0.48 s. The FM index sinks to 0.1 along the way, which makes the strike bright and leaves an
    // almost pure tone to ring out.
    s.Add({.wave = W::Sine,
           .start = start,
           .length = decay * 4.0,
           .freq = freq,
           .fmRatio = ratio,
           .fmIndex = index,
           .fmIndexEnd = 0.1,
           .amp = amp,
           .env = Hit(decay, 0.002, 0.05)});
}

}  // namespace

// --- The character --------------------------------------------------------

GeneratedClip Effects::Jump(int take) {
    // A rising blip with a little puff of breath at the start.
    static constexpr double kFrom[4] = {320, 360, 290, 400};
    // The tables hold four takes and are indexed directly, so take must be 0 to 3. A new take
    // needs an entry in all three.
    static constexpr double kTo[4] = {760, 820, 700, 900};
    static constexpr double kDuty[4] = {0.5, 0.25, 0.35, 0.5};
    Synth s(kRate, 0.2, 100 + take);
    // Designated initializers must follow the order in which Layer declares its fields, or the
    // code does not compile. Fields left out, such as start here, keep the defaults of Layer.
    s.Add({.wave = W::Square,
           .length = 0.17,
           .freq = kFrom[take],
           .freqEnd = kTo[take],
           .duty = kDuty[take],
           .amp = 0.5f,
           .env = Hit(0.07, 0.003, 0.03),
           .filter = F::LowPass,
           .cutoff = 3200});
    // The sine makes the same slide one octave lower and gives the square some body: in take 0 it
    // goes from 160 to 380 Hz under 320 to 760.
    s.Add({.wave = W::Sine,
           .length = 0.15,
           .freq = kFrom[take] * 0.5,
           .freqEnd = kTo[take] * 0.5,
           .amp = 0.5f,
           .env = Hit(0.06, 0.002, 0.03)});
    s.Add({.wave = W::Noise,
           .length = 0.05,
           .amp = 0.25f,
           .env = Hit(0.015),
           .filter = F::LowPass,
           .cutoff = 1800});
    return Finish(s, 0.85f);
}

GeneratedClip Effects::Slash(int take) {
    // A swoosh of band-passed noise that sweeps up and falls away.
    static constexpr double kLow[4] = {600, 800, 500, 700};
    // The three tables belong together row by row, and take must be 0 to 3. Take 2 is the longest
    // and lowest swing, take 1 the shortest and highest.
    static constexpr double kHigh[4] = {4200, 5200, 3600, 4800};
    static constexpr double kLength[4] = {0.22, 0.19, 0.25, 0.21};
    Synth s(kRate, kLength[take] + 0.05, 200 + take);
    // The swing peaks 40 percent of the way in. For take 0 that is 0.088 s of rise and 0.132 s of
    // fall.
    const double rise = kLength[take] * 0.4;
    // The attack fills the whole rise, so loudness and filter climb together. The extra 10 ms
    // overlaps the falling layer, which starts at rise and needs 1 ms to come up; without the
    // overlap the swoosh could dip at its loudest point.
    s.Add({.wave = W::Noise,
           .length = rise + 0.01,
           .amp = 0.9f,
           .env = {.attack = rise, .decay = 0.2, .sustain = 1.0f, .release = 0.0},
           .filter = F::BandPass,
           .cutoff = kLow[take],
           .cutoffEnd = kHigh[take],
           .q = 1.3});
    // The fall takes over at the cutoff where the rise ends, so the two layers sound like one
    // sweep. It stops at one and a half times the low value: take 0 goes from 4200 down to 900,
    // not to 600.
    s.Add({.wave = W::Noise,
           .start = rise,
           .length = kLength[take] - rise,
           .amp = 0.9f,
           .env = Hit(kLength[take] * 0.25, 0.001, 0.05),
           .filter = F::BandPass,
           .cutoff = kHigh[take],
           .cutoffEnd = kLow[take] * 1.5,
           .q = 1.3});
    // Takes 1 and 3 get the ring. It starts a little before the peak, at 0.8 of the rise: about
    // 0.061 s for take 1, whose rise is 0.076 s.
    if (take % 2 == 1) {
        // A faint ring of the blade.
        s.Add({.wave = W::Sine,
               .start = rise * 0.8,
               .length = 0.15,
               .freq = 2600,
               .freqEnd = 3100,
               .amp = 0.08f,
               .env = Hit(0.05)});
    }
    return Finish(s, 0.8f);
}

GeneratedClip Effects::Step(int take) {
    // A soft thump on earth.
    Synth s(kRate, 0.12, 300 + take);
    // There are two variants here: take 0 is the higher and brighter one, and other values share
    // the lower pitch and differ by seed alone. No table is indexed, so a larger take is no error.
    const double f = take == 0 ? 130 : 115;
    s.Add({.wave = W::Sine,
           .length = 0.1,
           .freq = f,
           .freqEnd = 55,
           .amp = 0.9f,
           .env = Hit(0.03, 0.002, 0.02)});
    s.Add({.wave = W::Noise,
           .length = 0.06,
           .amp = 0.5f,
           .env = Hit(0.015, 0.001),
           .filter = F::LowPass,
           .cutoff = take == 0 ? 500.0 : 400.0});
    return Finish(s, 0.7f);
}

GeneratedClip Effects::Foot(int take) {
    // A hollow knock on the wood of a box.
    Synth s(kRate, 0.14, 400 + take);
    // Take 0 is the lower knock, with its noise band lower as well, so pitch and noise shift the
    // same way between takes.
    const double f = take == 0 ? 240 : 270;
    s.Add({.wave = W::Sine,
           .length = 0.12,
           .freq = f,
           .freqEnd = f * 0.75,
           .amp = 0.8f,
           .env = Hit(0.03, 0.001, 0.02)});
    // The factor 2.3 is deliberately not a whole number: 240 Hz gets a partner at 552 Hz, which is
    // no harmonic of it, and the pair sounds like a struck object instead of a note. It dies in
    // half the time of the main tone.
    s.Add({.wave = W::Sine, .length = 0.08, .freq = f * 2.3, .amp = 0.25f, .env = Hit(0.015)});
    s.Add({.wave = W::Noise,
           .length = 0.05,
           .amp = 0.6f,
           .env = Hit(0.012),
           .filter = F::BandPass,
           .cutoff = take == 0 ? 1100.0 : 1300.0,
           .q = 3.0});
    return Finish(s, 0.75f);
}

GeneratedClip Effects::BoxPush(int take) {
    // A box scraping over the ground: gritty noise that judders.
    Synth s(kRate, 0.5, 500 + take);
    // The three layers share this envelope and the full 0.5 s, so they swell and stop as one
    // scrape. A change to one layer's length alone would let it drop out early.
    const Env body = {.attack = 0.04, .decay = 0.25, .sustain = 0.7f, .release = 0.12};
    s.Add({.wave = W::Noise,
           .length = 0.5,
           .amp = 0.8f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 900,
           .cutoffEnd = 700,
           .q = 1.5,
           .tremoloHz = 23,
           .tremoloDepth = 0.6f});
    s.Add({.wave = W::HeldNoise,
           .length = 0.5,
           .freq = 180,
           .amp = 0.5f,
           .env = body,
           .filter = F::LowPass,
           .cutoff = 300});
    // This tremolo runs at 31 Hz against 23 Hz in the first layer. The two drift in and out of
    // step, which keeps the judder from sounding like a steady buzz.
    s.Add({.wave = W::Noise,
           .length = 0.5,
           .amp = 0.15f,
           .env = body,
           .filter = F::HighPass,
           .cutoff = 3500,
           .tremoloHz = 31,
           .tremoloDepth = 0.8f});
    return Finish(s, 0.75f);
}

// --- Hits and damage --------------------------------------------------------

GeneratedClip Effects::BoxHit(int take) {
    // The sword on wood: a knock and a crack.
    Synth s(kRate, 0.25, 600 + take);
    const double f = take == 0 ? 170 : 200;
    // The pitch drops to 0.55 of its start, 170 to 93.5 Hz in take 0, which gives the knock its
    // weight. The noise layers die sooner and supply the crack on top.
    s.Add({.wave = W::Sine,
           .length = 0.18,
           .freq = f,
           .freqEnd = f * 0.55,
           .amp = 1.0f,
           .env = Hit(0.05, 0.001, 0.03)});
    s.Add({.wave = W::Noise,
           .length = 0.12,
           .amp = 0.8f,
           .env = Hit(0.035),
           .filter = F::BandPass,
           .cutoff = take == 0 ? 1300.0 : 1600.0,
           .q = 1.6});
    s.Add({.wave = W::Noise,
           .length = 0.03,
           .amp = 0.5f,
           .env = Hit(0.008),
           .filter = F::HighPass,
           .cutoff = 3000});
    // Drive works on the finished mix, so it must follow the last Add; a layer added later would
    // stay undistorted. It also comes before Finish, whose Normalize then settles the level that
    // Drive has changed.
    s.Drive(1.8f);
    return Finish(s, 0.9f);
}

GeneratedClip Effects::GearHit(int take) {
    // Metal on metal: an inharmonic clang.
    Synth s(kRate, 0.7, 700 + take);
    // A ratio of 1.41 puts the FM sidebands off the harmonic series, which is what makes the tone
    // clang like metal. The take goes into the seed alone, so pitch and timing are the same for
    // each take.
    s.Add({.wave = W::Sine,
           .length = 0.65,
           .freq = 620,
           .fmRatio = 1.41,
           .fmIndex = 3.0,
           .fmIndexEnd = 0.3,
           .amp = 0.7f,
           .env = Hit(0.18, 0.001, 0.1)});
    // The two upper tones are not multiples of 620 Hz either: 1580 is about 2.55 times and 2410
    // about 3.89 times. Their decays shorten with height, 0.18, 0.09 and 0.05, as the high
    // partials of struck metal die first.
    s.Add({.wave = W::Sine, .length = 0.4, .freq = 1580, .amp = 0.3f, .env = Hit(0.09)});
    s.Add({.wave = W::Sine, .length = 0.3, .freq = 2410, .amp = 0.15f, .env = Hit(0.05)});
    s.Add({.wave = W::Noise,
           .length = 0.03,
           .amp = 0.6f,
           .env = Hit(0.006),
           .filter = F::HighPass,
           .cutoff = 4000});
    return Finish(s, 0.85f);
}

GeneratedClip Effects::Blood(int take) {
    // A wet, squashy hit; take 3 is the big splat of a defeat.
    const bool big = take == 3;
    // The length drives the layers below as well: the punch lasts 0.6 of it, 0.144 s normally and
    // 0.27 s for take 3. The punch table has four entries, so take must be 0 to 3.
    const double length = big ? 0.45 : 0.24;
    Synth s(kRate, length, 800 + take);
    static constexpr double kPunch[4] = {140, 120, 160, 100};
    s.Add({.wave = W::Sine,
           .length = length * 0.6,
           .freq = kPunch[take],
           .freqEnd = 50,
           .amp = 0.9f,
           .env = Hit(0.05, 0.001, 0.02)});
    // The falling low-pass gives the wet sound: the noise opens at 2000 and is dull by the time it
    // reaches 250. Take 3 doubles the decay, so its splat lasts longer.
    s.Add({.wave = W::Noise,
           .length = length,
           .amp = 0.9f,
           .env = Hit(big ? 0.12 : 0.06),
           .filter = F::LowPass,
           .cutoff = 2000,
           .cutoffEnd = 250,
           .q = 1.8});
    // Starts 20 ms after the punch, and its length is cut by the same 20 ms so that it ends with
    // the clip.
    s.Add({.wave = W::HeldNoise,
           .start = 0.02,
           .length = length - 0.02,
           .freq = big ? 70.0 : 95.0,
           .amp = 0.45f,
           .env = Hit(big ? 0.12 : 0.05),
           .filter = F::BandPass,
           .cutoff = 700,
           .cutoffEnd = 300,
           .q = 2.0});
    s.Drive(1.6f);
    return Finish(s, 0.85f);
}

GeneratedClip Effects::TakeDamage(int take) {
    // A punch and a short falling "oof".
    Synth s(kRate, 0.3, 900 + take);
    // The starting pitch of the voice. It slides down one octave, 520 to 260 Hz in take 0 and 460
    // to 230 Hz otherwise.
    const double oof = take == 0 ? 520 : 460;
    s.Add({.wave = W::Sine,
           .length = 0.2,
           .freq = 160,
           .freqEnd = 45,
           .amp = 1.0f,
           .env = Hit(0.06, 0.001, 0.03)});
    s.Add({.wave = W::Noise,
           .length = 0.1,
           .amp = 0.8f,
           .env = Hit(0.025),
           .filter = F::LowPass,
           .cutoff = 2500,
           .cutoffEnd = 400});
    // The voice enters 20 ms late and with a softer 5 ms attack, so the punch is heard first and
    // the cry seems to answer it.
    s.Add({.wave = W::Square,
           .start = 0.02,
           .length = 0.2,
           .freq = oof,
           .freqEnd = oof * 0.5,
           .duty = 0.3,
           .amp = 0.3f,
           .env = Hit(0.08, 0.005, 0.04),
           .filter = F::LowPass,
           .cutoff = 1800});
    s.Drive(2.0f);
    return Finish(s, 0.9f);
}

GeneratedClip Effects::EnemyGone(int take) {
    // A poof of smoke with a falling sparkle.
    Synth s(kRate, 0.6, 1000 + take);
    s.Add({.wave = W::Noise,
           .length = 0.55,
           .amp = 0.9f,
           .env = Hit(0.15, 0.01, 0.1),
           .filter = F::LowPass,
           .cutoff = 3500,
           .cutoffEnd = 200,
           .q = 1.2});
    // The sparkle slides from 1400 to 300 while the smoke above loses its highs, so both sink
    // together. The bell that follows stays at one pitch and marks the start of the fall.
    s.Add({.wave = W::Triangle,
           .start = 0.03,
           .length = 0.4,
           .freq = 1400,
           .freqEnd = 300,
           .amp = 0.35f,
           .env = Hit(0.12, 0.005, 0.05)});
    Bell(s, 0.05, 1760, 0.15f, 0.12);
    return Finish(s, 0.85f);
}

GeneratedClip Effects::HitSpikes(int take) {
    // Landing on spikes: a sharp metal stab and a thud.
    Synth s(kRate, 0.35, 1100 + take);
    s.Add({.wave = W::Noise,
           .length = 0.05,
           .amp = 0.8f,
           .env = Hit(0.012),
           .filter = F::HighPass,
           .cutoff = 2500});
    // The index falls from 2.5 to 0.2, so the metal is harsh at the stab and nearly a plain tone
    // afterwards. The 2.76 ratio keeps it inharmonic.
    s.Add({.wave = W::Sine,
           .length = 0.3,
           .freq = 900,
           .fmRatio = 2.76,
           .fmIndex = 2.5,
           .fmIndexEnd = 0.2,
           .amp = 0.45f,
           .env = Hit(0.08)});
    s.Add({.wave = W::Sine,
           .length = 0.2,
           .freq = 120,
           .freqEnd = 45,
           .amp = 0.9f,
           .env = Hit(0.05)});
    s.Drive(1.5f);
    return Finish(s, 0.9f);
}

GeneratedClip Effects::Teleport(int take) {
    // A rising, shimmering swell: someone appears out of thin air.
    Synth s(kRate, 0.9, 1200 + take);
    // The long attack turns the usual hit around: the noise is loudest at 0.5 s, near the end,
    // while its band climbs from 300 to 5000.
    s.Add({.wave = W::Noise,
           .length = 0.75,
           .amp = 0.6f,
           .env = {.attack = 0.5, .decay = 0.1, .sustain = 0.0f, .release = 0.2},
           .filter = F::BandPass,
           .cutoff = 300,
           .cutoffEnd = 5000,
           .q = 1.5});
    s.Add({.wave = W::Sine,
           .length = 0.7,
           .freq = 220,
           .freqEnd = 1600,
           .vibratoHz = 12,
           .vibratoCents = 40,
           .amp = 0.35f,
           .env = {.attack = 0.4, .decay = 0.2, .sustain = 0.0f, .release = 0.15}});
    // The bells wait until both swells have crested, at 0.5 s for the noise and 0.4 s for the
    // sine, so they sound like the moment of arrival.
    Bell(s, 0.55, 1568, 0.25f, 0.12);
    Bell(s, 0.62, 2093, 0.2f, 0.1);
    return Finish(s, 0.85f);
}

GeneratedClip Effects::Pickup(int take) {
    // A bright chime running up a major chord.
    Synth s(kRate, 0.8, 1300 + take);
    static constexpr double kNotes[4] = {1046.5, 1318.5, 1568.0, 2093.0};
    // The notes start 70 ms apart, at 0, 0.07, 0.14 and 0.21 s, and ring over one another, so the
    // run ends as a full chord. The last note is the first one an octave up.
    for (int i = 0; i < 4; ++i) Bell(s, 0.07 * i, kNotes[i], 0.4f, 0.15);
    // Echo follows the loop so that it has the whole run to repeat.
    s.Echo(0.11, 0.3f, 0.35f);
    return Finish(s, 0.85f);
}

// --- Puzzle pieces and signals ----------------------------------------------

GeneratedClip Effects::ButtonDown(int take) {
    // A click and a low thunk: the plate goes down.
    Synth s(kRate, 0.14, 1400 + take);
    s.Add({.wave = W::Noise,
           .length = 0.02,
           .amp = 0.6f,
           .env = Hit(0.005),
           .filter = F::HighPass,
           .cutoff = 2000});
    // The thunk falls from 300 to 140 Hz. ButtonUp rises from 420 to 620 instead, so the two
    // directions of the plate can be told apart by ear; keep that contrast when tuning either.
    s.Add({.wave = W::Sine,
           .length = 0.12,
           .freq = 300,
           .freqEnd = 140,
           .amp = 0.9f,
           .env = Hit(0.035)});
    s.Add({.wave = W::Square,
           .length = 0.05,
           .freq = 95,
           .amp = 0.2f,
           .env = Hit(0.015),
           .filter = F::LowPass,
           .cutoff = 600});
    return Finish(s, 0.8f);
}

GeneratedClip Effects::ButtonUp(int take) {
    // A lighter click and a rising tick: the plate springs back.
    Synth s(kRate, 0.12, 1500 + take);
    s.Add({.wave = W::Noise,
           .length = 0.015,
           .amp = 0.5f,
           .env = Hit(0.004),
           .filter = F::HighPass,
           .cutoff = 3000});
    // Shorter and higher than the tone in ButtonDown, and rising instead of falling.
    s.Add({.wave = W::Sine,
           .length = 0.09,
           .freq = 420,
           .freqEnd = 620,
           .amp = 0.8f,
           .env = Hit(0.025)});
    return Finish(s, 0.75f);
}

GeneratedClip Effects::SignGreen(int take) {
    // A pleasant two-note "ding-dong" upwards.
    Synth s(kRate, 0.6, 1600 + take);
    // A ratio of 2.0 and a low index replace Bell's defaults of 3.5 and 1.4. Whole-number FM keeps
    // the partials harmonic, so the notes sound round and friendly instead of glassy. The second
    // note is higher and rings longer, which makes it the resting point.
    Bell(s, 0.0, 1318.5, 0.5f, 0.12, 2.0, 0.8);
    Bell(s, 0.09, 1760.0, 0.5f, 0.16, 2.0, 0.8);
    return Finish(s, 0.8f);
}

GeneratedClip Effects::SignRed(int take) {
    // A low, soft buzz downwards.
    Synth s(kRate, 0.3, 1700 + take);
    // Sustain at 0.4 keeps the buzz going after the first decay, where a Hit envelope would fade
    // out. Pitch falls from 210 to 165 Hz, the opposite of the rising pair in SignGreen.
    s.Add({.wave = W::Square,
           .length = 0.28,
           .freq = 210,
           .freqEnd = 165,
           .amp = 0.6f,
           .env = {.attack = 0.005, .decay = 0.12, .sustain = 0.4f, .release = 0.08},
           .filter = F::LowPass,
           .cutoff = 1200});
    return Finish(s, 0.7f);
}

GeneratedClip Effects::ElevatorStart(int take) {
    // A clunk, then a motor winding up.
    Synth s(kRate, 1.0, 1800 + take);
    s.Add({.wave = W::Sine,
           .length = 0.18,
           .freq = 95,
           .freqEnd = 50,
           .amp = 0.9f,
           .env = Hit(0.05)});
    s.Add({.wave = W::Noise,
           .length = 0.1,
           .amp = 0.5f,
           .env = Hit(0.03),
           .filter = F::LowPass,
           .cutoff = 900});
    // The motor waits 0.1 s for the clunk, then climbs from 60 to 110 Hz. It stops at 0.95 s,
    // inside the 1.0 s clip.
    s.Add({.wave = W::Saw,
           .start = 0.1,
           .length = 0.85,
           .freq = 60,
           .freqEnd = 110,
           .amp = 0.5f,
           .env = {.attack = 0.25, .decay = 0.0, .sustain = 1.0f, .release = 0.25},
           .filter = F::LowPass,
           .cutoff = 500,
           .tremoloHz = 30,
           .tremoloDepth = 0.35f});
    // Start, length and envelope match the saw above, so this noise reads as part of the motor.
    // Change them in both places.
    s.Add({.wave = W::Noise,
           .start = 0.1,
           .length = 0.85,
           .amp = 0.2f,
           .env = {.attack = 0.25, .decay = 0.0, .sustain = 1.0f, .release = 0.25},
           .filter = F::BandPass,
           .cutoff = 1500,
           .q = 2.0});
    return Finish(s, 0.8f);
}

GeneratedClip Effects::Stomp(int take) {
    // A heavy stomp that shakes the ground: the boss is near.
    Synth s(kRate, 1.1, 1900 + take);
    s.Add({.wave = W::Sine,
           .length = 1.0,
           .freq = 75,
           .freqEnd = 28,
           .amp = 1.0f,
           .env = Hit(0.3, 0.002, 0.2)});
    // The noise closes from 700 to 90 and is gone well before the sine, so the impact comes first
    // and the deep 75 to 28 Hz tone is left to shake.
    s.Add({.wave = W::Noise,
           .length = 0.7,
           .amp = 0.8f,
           .env = Hit(0.15),
           .filter = F::LowPass,
           .cutoff = 700,
           .cutoffEnd = 90});
    s.Add({.wave = W::HeldNoise,
           .length = 1.0,
           .freq = 30,
           .amp = 0.4f,
           .env = Hit(0.35),
           .filter = F::LowPass,
           .cutoff = 200});
    // Strong drive adds overtones to the very low sine, which helps it to be heard on small
    // speakers that barely reproduce 28 Hz.
    s.Drive(2.5f);
    return Finish(s, 0.95f);
}

GeneratedClip Effects::Alert(int take) {
    // "Ting-ting": a bright call for attention.
    Synth s(kRate, 0.55, 2000 + take);
    // Two calls 0.13 s apart, the second higher. The first tone lasts 0.12 s, which leaves 10 ms
    // between the two triangles.
    for (int i = 0; i < 2; ++i) {
        const double at = 0.13 * i;
        s.Add({.wave = W::Triangle,
               .start = at,
               .length = 0.12,
               .freq = i ? 1318.5 : 987.8,
               .amp = 0.5f,
               .env = Hit(0.05, 0.002, 0.02)});
        // The bell sits an octave above its triangle, 1975.5 over 987.8 and 2637.0 over 1318.5.
        Bell(s, at, i ? 2637.0 : 1975.5, 0.25f, 0.08, 1.0, 0.5);
    }
    return Finish(s, 0.8f);
}

// --- Scene emitters ---------------------------------------------------------

GeneratedClip Effects::GearLoop(int take) {
    // A turning gear: steady ticks over a low grind. Loops every second.
    constexpr double kLoop = 1.0;
    // The tail rendered beyond the loop, used by FinishLoop to blend the seam. The steady layers
    // below must cover kLoop + kFade, or the blend would run into silence.
    constexpr double kFade = 0.1;
    Synth s(kRate, kLoop + kFade, 2100 + take);
    // Ticks fall every 0.125 s through the tail as well: i runs from 0 to 8, and the ninth tick,
    // at 1.0 s, matches the one at 0. Stopping at kLoop would leave that tick out of the
    // crossfade.
    for (int i = 0; i * 0.125 < kLoop + kFade; ++i) {
        const double at = i * 0.125;
        // Strong and weak ticks alternate, so the pattern repeats every 0.25 s. That goes evenly
        // into the one-second loop; an odd number of ticks per loop would put two strong ones side
        // by side at the seam.
        s.Add({.wave = W::Noise,
               .start = at,
               .length = 0.03,
               .amp = i % 2 ? 0.35f : 0.5f,
               .env = Hit(0.006),
               .filter = F::BandPass,
               .cutoff = 2600,
               .q = 4.0});
        s.Add({.wave = W::Sine,
               .start = at,
               .length = 0.03,
               .freq = i % 2 ? 1700.0 : 1850.0,
               .amp = 0.15f,
               .env = Hit(0.008)});
    }
    const Env steady = Held(0.0, 1.0f, 0.0);
    // At 50 Hz the saw makes 50 whole cycles in a second, and the 8 Hz tremolo below makes 8, so
    // both are back at the same phase when the loop comes round. Keep such rates whole when
    // tuning.
    s.Add({.wave = W::Saw,
           .length = kLoop + kFade,
           .freq = 50,
           .amp = 0.3f,
           .env = steady,
           .filter = F::LowPass,
           .cutoff = 220});
    s.Add({.wave = W::HeldNoise,
           .length = kLoop + kFade,
           .freq = 120,
           .amp = 0.2f,
           .env = steady,
           .filter = F::LowPass,
           .cutoff = 350,
           .tremoloHz = 8,
           .tremoloDepth = 0.5f});
    return FinishLoop(s, kFade, 0.7f);
}

GeneratedClip Effects::ElevatorLoop(int take) {
    // The elevator's motor while it runs. Loops every second.
    constexpr double kLoop = 1.0;
    constexpr double kFade = 0.15;
    Synth s(kRate, kLoop + kFade, 2200 + take);
    // Flat from the first sample to the last. An attack or release here would be heard as a pulse
    // on each pass.
    const Env steady = Held(0.0, 1.0f, 0.0);
    s.Add({.wave = W::Saw,
           .length = kLoop + kFade,
           .freq = 55,
           .amp = 0.4f,
           .env = steady,
           .filter = F::LowPass,
           .cutoff = 420});
    // One hertz above the first saw, so the pair beats exactly once a second. The beat therefore
    // fits the loop; at 56.5 Hz it would be cut off halfway through a swell.
    s.Add({.wave = W::Saw,
           .length = kLoop + kFade,
           .freq = 56,
           .amp = 0.3f,
           .env = steady,
           .filter = F::LowPass,
           .cutoff = 420});
    // The noise tremolos, 4 Hz here and 2 Hz below, also complete whole cycles within the second.
    s.Add({.wave = W::Noise,
           .length = kLoop + kFade,
           .amp = 0.25f,
           .env = steady,
           .filter = F::LowPass,
           .cutoff = 260,
           .tremoloHz = 4,
           .tremoloDepth = 0.3f});
    s.Add({.wave = W::Noise,
           .length = kLoop + kFade,
           .amp = 0.06f,
           .env = steady,
           .filter = F::BandPass,
           .cutoff = 1800,
           .q = 3.0,
           .tremoloHz = 2,
           .tremoloDepth = 0.6f});
    return FinishLoop(s, kFade, 0.6f);
}

GeneratedClip Effects::ItemAppear(int take) {
    // Sparkles running up: something precious has appeared.
    Synth s(kRate, 1.0, 2300 + take);
    static constexpr double kNotes[5] = {880.0, 1108.7, 1318.5, 1760.0, 2217.5};
    // Five notes 60 ms apart, the last one starting at 0.24 s. With a decay of 0.14 each rings for
    // 0.56 s, so the last ends at 0.8 s and leaves 0.2 s of the clip for the echo.
    for (int i = 0; i < 5; ++i) Bell(s, 0.06 * i, kNotes[i], 0.35f, 0.14);
    s.Add({.wave = W::Noise,
           .length = 0.6,
           .amp = 0.12f,
           .env = Hit(0.2, 0.05, 0.1),
           .filter = F::HighPass,
           .cutoff = 7000,
           .tremoloHz = 18,
           .tremoloDepth = 0.8f});
    s.Echo(0.09, 0.35f, 0.4f);
    return Finish(s, 0.8f);
}

GeneratedClip Effects::SpikeUp(int take) {
    // Spikes shooting up: a metallic "schwing".
    Synth s(kRate, 0.35, 2400 + take);
    // The 30 ms attack and the high-pass climbing from 2000 to 7000 make the noise slide and thin
    // out instead of striking. SpikeDown uses a falling band, 1400 to 400, for the way back.
    s.Add({.wave = W::Noise,
           .length = 0.3,
           .amp = 0.6f,
           .env = Hit(0.08, 0.03, 0.05),
           .filter = F::HighPass,
           .cutoff = 2000,
           .cutoffEnd = 7000});
    s.Add({.wave = W::Sine,
           .start = 0.02,
           .length = 0.3,
           .freq = 1200,
           .freqEnd = 1500,
           .fmRatio = 2.4,
           .fmIndex = 1.5,
           .fmIndexEnd = 0.2,
           .amp = 0.3f,
           .env = Hit(0.1)});
    return Finish(s, 0.8f);
}

GeneratedClip Effects::SpikeDown(int take) {
    // Spikes sliding back into the ground.
    Synth s(kRate, 0.3, 2500 + take);
    s.Add({.wave = W::Noise,
           .length = 0.2,
           .amp = 0.6f,
           .env = Hit(0.06, 0.01),
           .filter = F::BandPass,
           .cutoff = 1400,
           .cutoffEnd = 400,
           .q = 1.5});
    // The low thud enters after 50 ms, once the slide is under way, so the spikes seem to settle
    // at the bottom.
    s.Add({.wave = W::Sine,
           .start = 0.05,
           .length = 0.2,
           .freq = 220,
           .freqEnd = 90,
           .amp = 0.8f,
           .env = Hit(0.05)});
    s.Add({.wave = W::Sine,
           .length = 0.15,
           .freq = 1000,
           .fmRatio = 2.4,
           .fmIndex = 1.0,
           .amp = 0.12f,
           .env = Hit(0.05)});
    return Finish(s, 0.8f);
}

GeneratedClip Effects::Explosion(int take) {
    // A bomb bursting: a noise blast that rolls off into rumble.
    Synth s(kRate, 1.3, 2600 + take);
    // The cutoff falls from 6000 to 150 over 1.2 s, which turns the bright blast into rumble
    // without a second sound taking over.
    s.Add({.wave = W::Noise,
           .length = 1.2,
           .amp = 1.0f,
           .env = Hit(0.28, 0.004, 0.2),
           .filter = F::LowPass,
           .cutoff = 6000,
           .cutoffEnd = 150,
           .q = 0.8});
    s.Add(
        {.wave = W::Sine, .length = 0.6, .freq = 85, .freqEnd = 30, .amp = 0.9f, .env = Hit(0.2)});
    // The slowest decay of the three layers, 0.45 against 0.28 and 0.2, so this rumble is what
    // remains at the end.
    s.Add({.wave = W::HeldNoise,
           .length = 1.3,
           .freq = 45,
           .amp = 0.5f,
           .env = Hit(0.45, 0.02, 0.3),
           .filter = F::LowPass,
           .cutoff = 300});
    // The heaviest drive of all the effects, for a blast that sounds overloaded. Finish still
    // brings the peak to 0.95.
    s.Drive(3.0f);
    return Finish(s, 0.95f);
}

GeneratedClip Effects::Whoosh(int take) {
    // Something thrown or swinging past.
    Synth s(kRate, 0.5, 2700 + take);
    // The peak comes at 0.22 s, close to the middle of the 0.48 s layer, so the sound approaches
    // and passes by. The band keeps rising throughout.
    s.Add({.wave = W::Noise,
           .length = 0.48,
           .amp = 0.9f,
           .env = {.attack = 0.22, .decay = 0.1, .sustain = 0.0f, .release = 0.12},
           .filter = F::BandPass,
           .cutoff = 400,
           .cutoffEnd = 2400,
           .q = 1.0});
    return Finish(s, 0.75f);
}

GeneratedClip Effects::Rumble(int take) {
    // The ground shaking.
    Synth s(kRate, 1.7, 2800 + take);
    // Zero decay goes straight from the attack to the 0.9 hold. The quarter-second rise and
    // half-second release let the shaking come and go without a hit at either end.
    const Env body = {.attack = 0.25, .decay = 0.0, .sustain = 0.9f, .release = 0.5};
    s.Add({.wave = W::HeldNoise,
           .length = 1.7,
           .freq = 28,
           .amp = 0.8f,
           .env = body,
           .filter = F::LowPass,
           .cutoff = 160});
    s.Add({.wave = W::Noise,
           .length = 1.7,
           .amp = 0.6f,
           .env = body,
           .filter = F::LowPass,
           .cutoff = 220,
           .tremoloHz = 7,
           .tremoloDepth = 0.5f});
    // A faint layer of grit. Its 11 Hz tremolo and the 7 Hz one above line up just once a second,
    // so the shaking does not settle into a regular pulse.
    s.Add({.wave = W::Noise,
           .length = 1.7,
           .amp = 0.1f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 1200,
           .q = 1.0,
           .tremoloHz = 11,
           .tremoloDepth = 0.9f});
    s.Drive(1.5f);
    return Finish(s, 0.85f);
}

GeneratedClip Effects::Crack(int take) {
    // Ground breaking away: sharp cracks, a thud and crumbling.
    Synth s(kRate, 0.8, 2900 + take);
    for (int i = 0; i < 5; ++i) {
        // Times and levels come from the synth's own generator, so the cracks are scattered but
        // follow from the seed. Each crack starts within the first 0.25 s and ends by 0.29 s. An
        // added or removed draw would change the cracks that come after it.
        const double at = s.Rng().Range(0.0, 0.25);
        s.Add({.wave = W::Noise,
               .start = at,
               .length = 0.04,
               .amp = static_cast<float>(s.Rng().Range(0.4, 0.8)),
               .env = Hit(0.008),
               .filter = F::HighPass,
               .cutoff = 2500});
    }
    // The thud starts at 50 ms together with the crumbling below, in among the scattered cracks,
    // so the break seems to lead into the fall.
    s.Add({.wave = W::Sine,
           .start = 0.05,
           .length = 0.4,
           .freq = 70,
           .freqEnd = 35,
           .amp = 0.9f,
           .env = Hit(0.12)});
    s.Add({.wave = W::Noise,
           .start = 0.05,
           .length = 0.7,
           .amp = 0.45f,
           .env = Hit(0.2, 0.02, 0.15),
           .filter = F::LowPass,
           .cutoff = 1500,
           .cutoffEnd = 300,
           .tremoloHz = 14,
           .tremoloDepth = 0.7f});
    s.Drive(1.8f);
    return Finish(s, 0.9f);
}

GeneratedClip Effects::WingFlap(int take) {
    // Two soft beats of large wings.
    Synth s(kRate, 0.35, 3000 + take);
    // The beats start at 0 and 0.15 s and last 0.14 s, so they stay 10 ms apart. The second is
    // softer, 0.7 against 0.9; equal beats would sound mechanical.
    for (int i = 0; i < 2; ++i) {
        s.Add({.wave = W::Noise,
               .start = 0.15 * i,
               .length = 0.14,
               .amp = i ? 0.7f : 0.9f,
               .env = Hit(0.05, 0.03, 0.03),
               .filter = F::LowPass,
               .cutoff = 1100,
               .cutoffEnd = 350,
               .q = 1.1});
    }
    return Finish(s, 0.75f);
}

GeneratedClip Effects::SpiderHiss(int take) {
    // A spider's hiss with a dry chitter underneath.
    Synth s(kRate, 0.85, 3100 + take);
    // Both layers use this envelope over different lengths, 0.85 s for the hiss and 0.7 s for the
    // chitter, so the hiss is left alone at the end.
    const Env body = {.attack = 0.08, .decay = 0.3, .sustain = 0.5f, .release = 0.2};
    s.Add({.wave = W::Noise,
           .length = 0.85,
           .amp = 0.7f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 4500,
           .cutoffEnd = 3500,
           .q = 1.2,
           .tremoloHz = 28,
           .tremoloDepth = 0.3f});
    // The tremolo depth of 0.9 nearly silences the layer 17 times a second, which breaks it into
    // separate clicks. The hiss above has a depth of just 0.3 and stays continuous.
    s.Add({.wave = W::HeldNoise,
           .length = 0.7,
           .freq = 55,
           .amp = 0.35f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 900,
           .q = 2.0,
           .tremoloHz = 17,
           .tremoloDepth = 0.9f});
    return Finish(s, 0.75f);
}

GeneratedClip Effects::Roar(int take) {
    // A deep growl for the last boss.
    Synth s(kRate, 1.3, 3200 + take);
    const Env body = {.attack = 0.1, .decay = 0.5, .sustain = 0.5f, .release = 0.35};
    // The vibrato of 60 cents is a little over half a semitone, about 3 Hz at 90 Hz. At 9 times a
    // second it is heard as a rough throat more than as a wavering note.
    s.Add({.wave = W::Saw,
           .length = 1.25,
           .freq = 90,
           .freqEnd = 62,
           .vibratoHz = 9,
           .vibratoCents = 60,
           .amp = 0.7f,
           .env = body,
           .filter = F::LowPass,
           .cutoff = 1100,
           .cutoffEnd = 500});
    // Noise at nearly the pitch of the saw roughens the growl. Both last 1.25 s, while the breath
    // layer below stops at 1.0 s.
    s.Add({.wave = W::HeldNoise,
           .length = 1.25,
           .freq = 85,
           .amp = 0.45f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 450,
           .q = 1.5});
    s.Add({.wave = W::Noise,
           .length = 1.0,
           .amp = 0.2f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 1800,
           .q = 1.0});
    s.Drive(2.5f);
    return Finish(s, 0.9f);
}

GeneratedClip Effects::Portal(int take) {
    // A swirling, humming gate opening.
    Synth s(kRate, 1.6, 3300 + take);
    const Env body = {.attack = 0.3, .decay = 0.6, .sustain = 0.4f, .release = 0.5};
    // The hum rises by half, from 220 to 330 Hz, while its FM index falls from 2.0 to 0.4, so the
    // gate starts out rough and clears as it opens.
    s.Add({.wave = W::Sine,
           .length = 1.5,
           .freq = 220,
           .freqEnd = 330,
           .vibratoHz = 6,
           .vibratoCents = 30,
           .fmRatio = 1.5,
           .fmIndex = 2.0,
           .fmIndexEnd = 0.4,
           .amp = 0.45f,
           .env = body});
    // Its 6 Hz tremolo matches the vibrato rate of the hum, so the two layers swirl together.
    s.Add({.wave = W::Noise,
           .length = 1.5,
           .amp = 0.25f,
           .env = body,
           .filter = F::BandPass,
           .cutoff = 1500,
           .cutoffEnd = 3000,
           .q = 2.0,
           .tremoloHz = 6,
           .tremoloDepth = 0.7f});
    // A factor of 1.189 is about a quarter of an octave, so the four bells climb in equal steps:
    // 1318.5, about 1568, 1864 and 2216 Hz. They start at 0.3, 0.45, 0.6 and 0.75 s, the first
    // just as the 0.3 s attack of the hum is complete.
    for (int i = 0; i < 4; ++i) Bell(s, 0.3 + 0.15 * i, 1318.5 * std::pow(1.189, i), 0.15f, 0.12);
    s.Echo(0.13, 0.4f, 0.4f);
    return Finish(s, 0.8f);
}

GeneratedClip Effects::Lamp(int take) {
    // A lamp catching light: a soft whoosh and a warm chime.
    Synth s(kRate, 0.9, 3400 + take);
    s.Add({.wave = W::Noise,
           .length = 0.3,
           .amp = 0.5f,
           .env = Hit(0.08, 0.06, 0.05),
           .filter = F::BandPass,
           .cutoff = 700,
           .cutoffEnd = 3000,
           .q = 1.2});
    // Both bells start at 0.12 s, after the 60 ms rise of the whoosh, as if the flame had caught.
    // 1174.7 is about one and a half times 784, a fifth, and the whole-number ratio of 2.0 keeps
    // the chime warm.
    Bell(s, 0.12, 784.0, 0.45f, 0.25, 2.0, 0.9);
    Bell(s, 0.12, 1174.7, 0.3f, 0.22, 2.0, 0.9);
    return Finish(s, 0.8f);
}

GeneratedClip Effects::Swap(int take) {
    // The magic zip of control passing to the firefly.
    Synth s(kRate, 0.55, 3500 + take);
    s.Add({.wave = W::Sine,
           .length = 0.25,
           .freq = 400,
           .freqEnd = 2400,
           .fmRatio = 2.0,
           .fmIndex = 1.0,
           .amp = 0.5f,
           .env = Hit(0.2, 0.01, 0.05)});
    // Starts at 2400, the pitch the first sweep ends on, and overlaps its last 50 ms. The zip
    // therefore turns round and comes down without a break.
    s.Add({.wave = W::Triangle,
           .start = 0.2,
           .length = 0.3,
           .freq = 2400,
           .freqEnd = 900,
           .amp = 0.3f,
           .env = Hit(0.1, 0.005, 0.05)});
    s.Add({.wave = W::Noise,
           .length = 0.5,
           .amp = 0.1f,
           .env = Hit(0.15, 0.05, 0.1),
           .filter = F::HighPass,
           .cutoff = 6000,
           .tremoloHz = 20,
           .tremoloDepth = 0.8f});
    return Finish(s, 0.8f);
}

// --- Menus ------------------------------------------------------------------

GeneratedClip Effects::Click(int take) {
    // The shortest clip here, 60 ms. The tone gives the click a pitch, and the noise, gone within
    // 20 ms, gives it an edge.
    Synth s(kRate, 0.06, 3600 + take);
    s.Add({.wave = W::Sine,
           .length = 0.05,
           .freq = 1500,
           .freqEnd = 1200,
           .amp = 0.8f,
           .env = Hit(0.008)});
    s.Add({.wave = W::Noise,
           .length = 0.02,
           .amp = 0.4f,
           .env = Hit(0.003),
           .filter = F::HighPass,
           .cutoff = 3000});
    return Finish(s, 0.7f);
}

GeneratedClip Effects::Back(int take) {
    // Two blips going down.
    Synth s(kRate, 0.14, 3700 + take);
    s.Add({.wave = W::Triangle, .length = 0.06, .freq = 900, .amp = 0.7f, .env = Hit(0.025)});
    // Starts exactly where the first blip ends. 600 is two thirds of 900, a fall of a fifth, and
    // the step down is what says back.
    s.Add({.wave = W::Triangle,
           .start = 0.06,
           .length = 0.07,
           .freq = 600,
           .amp = 0.7f,
           .env = Hit(0.03)});
    return Finish(s, 0.7f);
}

GeneratedClip Effects::Popup(int take) {
    // A soft bubble rising as a panel opens.
    Synth s(kRate, 0.4, 3800 + take);
    s.Add({.wave = W::Sine,
           .length = 0.13,
           .freq = 500,
           .freqEnd = 1100,
           .amp = 0.7f,
           .env = Hit(0.06, 0.005)});
    // The bell enters at 0.07 s while the 0.13 s glide is still rising, so it seems to grow out of
    // the bubble.
    Bell(s, 0.07, 1318.5, 0.3f, 0.08, 2.0, 0.6);
    return Finish(s, 0.7f);
}

GeneratedClip Effects::Toggle(int take) {
    // A switch flipped.
    Synth s(kRate, 0.1, 3900 + take);
    s.Add({.wave = W::Noise,
           .length = 0.015,
           .amp = 0.5f,
           .env = Hit(0.004),
           .filter = F::HighPass,
           .cutoff = 2500});
    // The tone follows the click by 10 ms, so the switch is heard to move before it settles.
    s.Add({.wave = W::Sine,
           .start = 0.01,
           .length = 0.08,
           .freq = 1000,
           .freqEnd = 1250,
           .amp = 0.6f,
           .env = Hit(0.02)});
    return Finish(s, 0.7f);
}

GeneratedClip Effects::PageTurn(int take) {
    // A page of the chapter book turning.
    Synth s(kRate, 0.32, 4000 + take);
    // The band falls from 2600 to 1100 behind a soft 60 ms attack, so the paper sweeps past
    // instead of snapping.
    s.Add({.wave = W::Noise,
           .length = 0.28,
           .amp = 0.8f,
           .env = Hit(0.08, 0.06, 0.05),
           .filter = F::BandPass,
           .cutoff = 2600,
           .cutoffEnd = 1100,
           .q = 0.9});
    // A small tick at 0.18 s, while the sweep is dying away, for the page landing.
    s.Add({.wave = W::Noise,
           .start = 0.18,
           .length = 0.04,
           .amp = 0.4f,
           .env = Hit(0.008),
           .filter = F::HighPass,
           .cutoff = 3500});
    return Finish(s, 0.65f);
}

GeneratedClip Effects::Locked(int take) {
    // A dull double buzz: not yet.
    Synth s(kRate, 0.25, 4100 + take);
    for (int i = 0; i < 2; ++i) {
        // The Held envelope keeps each buzz at full level and then stops it, where Hit would make
        // it a pluck. The buzzes last 0.09 s and start 0.11 s apart, and that 20 ms gap is what
        // makes them two.
        s.Add({.wave = W::Square,
               .start = 0.11 * i,
               .length = 0.09,
               .freq = 150,
               .duty = 0.4,
               .amp = 0.6f,
               .env = Held(0.004, 1.0f, 0.03),
               .filter = F::LowPass,
               .cutoff = 800});
    }
    return Finish(s, 0.65f);
}

}  // namespace glowwood
