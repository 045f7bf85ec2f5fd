/*
 * Keeps the table of clips and turns its entries into Ogg files. A name is looked up, the entry's
 * function is called with its take number to make the samples, and the result is encoded and
 * written as the name plus ".ogg". Failures travel back as false with a message, and the message
 * pointer may be null. Writing the whole table shares the entries among several threads, which
 * works only as long as the clip functions keep no unguarded shared state.
 */
#include "sfxgen/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/audio/WavWriter.h"
#include "sfxgen/OggEncoder.h"
#include "sfxgen/Effects.h"
#include "sfxgen/Music.h"

namespace glowwood {

namespace {

using K = SoundBank::Kind;
using E = Effects;
using M = Music;

// The one list of the game's clips. Gameplay names first, as the behaviours
// call them; then the sounds that scene objects carry on their own sources;
// then the menus' sounds; then the music.
constexpr SoundBank::Entry kEntries[] = {
    // The character.
    {"jump1", K::Effect, E::Jump, 0, "the character jumps (one of four)"},
    {"jump2", K::Effect, E::Jump, 1, "the character jumps (one of four)"},
    {"jump3", K::Effect, E::Jump, 2, "the character jumps (one of four)"},
    {"jump4", K::Effect, E::Jump, 3, "the character jumps (one of four)"},
    {"slash1", K::Effect, E::Slash, 0, "the character's attack animation (one of four)"},
    {"slash2", K::Effect, E::Slash, 1, "the character's attack animation (one of four)"},
    {"slash3", K::Effect, E::Slash, 2, "the character's attack animation (one of four)"},
    {"slash4", K::Effect, E::Slash, 3, "the character's attack animation (one of four)"},
    {"step1", K::Effect, E::Step, 0, "footstep on the ground, or while pushing"},
    {"step2", K::Effect, E::Step, 1, "footstep on the ground, or while pushing"},
    {"foot1", K::Effect, E::Foot, 0, "footstep on top of a box"},
    {"foot2", K::Effect, E::Foot, 1, "footstep on top of a box"},
    {"box", K::Effect, E::BoxPush, 0, "pushing a box"},
    // Hits, damage, defeat.
    {"boxhit1", K::Effect, E::BoxHit, 0, "the sword hits a box or a tower"},
    {"boxhit2", K::Effect, E::BoxHit, 1, "the sword hits a box or a tower"},
    {"gearhit1", K::Effect, E::GearHit, 0,
     "the sword hits an attackable spike or the last boss's weapon"},
    {"blood1", K::Effect, E::Blood, 0, "the sword hits an enemy or a boss; the character is hurt"},
    {"blood2", K::Effect, E::Blood, 1, "the sword hits an enemy or a boss"},
    {"blood3", K::Effect, E::Blood, 2, "the sword hits an enemy or a boss"},
    {"blood", K::Effect, E::Blood, 3, "an enemy or boss dies; the character lands on spikes"},
    {"takedamage1", K::Effect, E::TakeDamage, 0, "the character is hurt"},
    {"takedamage2", K::Effect, E::TakeDamage, 1, "the character is hurt"},
    {"enemygone", K::Effect, E::EnemyGone, 0, "an enemy is killed; a boss is defeated"},
    {"hitspikes", K::Effect, E::HitSpikes, 0, "the character lands on spikes"},
    {"respawn2", K::Effect, E::Teleport, 0,
     "the character comes back after a death; the last boss teleports"},
    {"respawn", K::Effect, E::Pickup, 0, "an item or a skin is picked up"},
    // Puzzle pieces and signals.
    {"buttondown", K::Effect, E::ButtonDown, 0, "a pressure button is pressed"},
    {"buttonup", K::Effect, E::ButtonUp, 0, "a pressure button is released"},
    {"signbothgreen", K::Effect, E::SignGreen, 0, "a green button enters a sign's area"},
    {"signred", K::Effect, E::SignRed, 0, "a red button leaves a sign's area"},
    {"elevator", K::Effect, E::ElevatorStart, 0, "the elevator's animation starts it"},
    {"hentakan", K::Effect, E::Stomp, 0, "the character walks into a boss encounter"},
    {"alert", K::Effect, E::Alert, 0, "the start screen goes to the main menu"},
    // Sounds that scene objects play on their own sources.
    {"gear", K::Loop, E::GearLoop, 0, "a turning gear"},
    {"elevatorrun", K::Loop, E::ElevatorLoop, 0, "an elevator's motor while both signs are green"},
    {"item", K::Effect, E::ItemAppear, 0, "an item's object is activated"},
    {"spikeup", K::Effect, E::SpikeUp, 0, "spikes come up (animation word \"up\")"},
    {"spikedown", K::Effect, E::SpikeDown, 0, "spikes go down (any other animation word)"},
    {"explosion", K::Effect, E::Explosion, 0, "a bomb bursts"},
    {"whoosh", K::Effect, E::Whoosh, 0, "something thrown or swung in an animation"},
    {"rumble", K::Effect, E::Rumble, 0, "the ground shakes"},
    {"crack", K::Effect, E::Crack, 0, "the ground breaks away"},
    {"wingflap", K::Effect, E::WingFlap, 0, "the butterfly beats its wings"},
    {"spiderhiss", K::Effect, E::SpiderHiss, 0, "the spider wakes or attacks"},
    {"roar", K::Effect, E::Roar, 0, "the last boss attacks"},
    {"portal", K::Effect, E::Portal, 0, "a portal opens or is used"},
    {"lamp", K::Effect, E::Lamp, 0, "a lamp or the tree lights up"},
    {"swap", K::Effect, E::Swap, 0, "control passes to or from the firefly"},
    // Menus.
    {"click", K::Effect, E::Click, 0, "a menu button"},
    {"back", K::Effect, E::Back, 0, "a back or close button"},
    {"popup", K::Effect, E::Popup, 0, "a pop-up or panel opens"},
    {"toggle", K::Effect, E::Toggle, 0, "a sound switch is flipped"},
    {"pageturn", K::Effect, E::PageTurn, 0, "the chapter pager turns"},
    {"locked", K::Effect, E::Locked, 0, "a locked chapter, page or pet"},
    // Music.
    {"menu", K::Music, M::Menu, 0, "main menu, first track"},
    {"menusparkle", K::Music, M::MenuSparkle, 0, "main menu, second track (played at pitch 2)"},
    {"level", K::Music, M::Level, 0, "ordinary pages, first track"},
    {"forest", K::Music, M::Forest, 0, "ordinary pages, second track (ambience)"},
    {"spider", K::Music, M::Spider, 0, "the spider boss fight"},
    {"butterfly", K::Music, M::Butterfly, 0, "the butterfly boss fight"},
    {"lastboss", K::Music, M::LastBoss, 0, "the last boss fight"},
    {"ending", K::Music, M::Ending, 0, "the ending"},
    {"complete", K::Jingle, M::Complete, 0, "a page is complete"},
};

}  // namespace

// A view of the constant table, which lives as long as the program, so callers may keep the span
// or pointers into it.
std::span<const SoundBank::Entry> SoundBank::Entries() {
    return kEntries;
}

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> names;
    for (const Entry& e : kEntries) names.emplace_back(e.name);
    return names;
}

// Walks the table from the top and needs an exact match, case included. If a name stood there
// twice, the first entry would win. The pointer leads into the constant table and is null for an
// unknown name.
const SoundBank::Entry* SoundBank::Find(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// `out` must not be null, while `error` may be. `out` is left alone when the name is unknown or
// the clip's function throws.
bool SoundBank::Generate(std::string_view name, GeneratedClip* out, std::string* error) {
    const Entry* entry = Find(name);
    if (!entry) {
        if (error) *error = "unknown clip \"" + std::string(name) + "\"";
        return false;
    }
    // Exceptions stop here and become a message with the clip's name. This also matters for
    // WriteAll: an exception that left a worker thread would end the whole program.
    try {
        *out = entry->make(entry->take);
    } catch (const std::exception& e) {
        if (error) *error = "clip \"" + std::string(name) + "\": " + e.what();
        return false;
    }
    return true;
}

// Makes the samples before touching the disk, so an unknown name or a failed clip creates no
// folder and no file.
bool SoundBank::WriteClip(std::string_view name, const std::string& dir, std::string* error) {
    GeneratedClip clip;
    if (!Generate(name, &clip, error)) return false;
    std::error_code ec;
    // The form with an error code reports failure without throwing. A folder that is already there
    // is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = dir + ": cannot create the folder (" + ec.message() + ")";
        return false;
    }
    const std::string path = (std::filesystem::path(dir) / (std::string(name) + ".ogg")).string();
    // The stream's serial number comes from the name, so a clip's bytes stay
    // the same from one build to the next.
    uint32_t serial = 2166136261u;
    // Mixes in one character at a time; the multiplication after each step makes the order of the
    // letters count. Unsigned arithmetic wraps by definition, and the cast keeps the result the
    // same whether `char` is signed or not. Renaming a clip therefore changes its bytes even if
    // the samples stay the same.
    for (char c : name) serial = (serial ^ static_cast<unsigned char>(c)) * 16777619u;
    std::string why;
    // The mask clears the top bit, so the serial is never negative once it is an int.
    const std::vector<uint8_t> bytes = OggEncoder::Encode(
        clip.samples, clip.channels, clip.sampleRate, static_cast<int>(serial & 0x7fffffff), &why);
    // The encoder signals failure by an empty result, with the reason in `why`. Checking it here
    // keeps an empty file from being written.
    if (bytes.empty()) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return WavWriter::WriteFile(path, bytes, error);
}

// Returns true only if every clip was written. After a failure no new clips are started, but those
// under way are finished and the files already written stay in the folder.
bool SoundBank::WriteAll(const std::string& dir, std::string* error) {
    // Music takes far longer than effects; hand out the clips one by one.
    std::atomic<size_t> next{0};
    // Read by each worker before it takes another clip, which is how one failure stops the others.
    std::atomic<bool> failed{false};
    std::mutex lock;
    // Written under `lock` by the workers. The final read needs no lock because all threads have
    // been joined by then.
    std::string firstError;
    auto work = [&] {
        while (!failed) {
            // The atomic increment gives each index to one thread only. The counter runs past the
            // end of the table, once for each worker that finds nothing left, so the check has to
            // follow the increment.
            const size_t i = next++;
            if (i >= std::size(kEntries)) return;
            // Each worker fills a string of its own; handing them all `error` would let several
            // threads write to it at once.
            std::string message;
            if (!WriteClip(kEntries[i].name, dir, &message)) {
                std::lock_guard guard(lock);
                // `exchange` returns the old value, so only the first failure to get here stores
                // its message. That is the first in time, not necessarily the first in the table.
                if (!failed.exchange(true)) firstError = message;
            }
        }
    };
    // The library may report 0 when the number of cores is unknown; the clamp turns that into 1.
    // The upper limit of 8 also bounds how many clips are held in memory together.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread does a share as well: a count of 4 means three new
    // threads and this one.
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they all have to finish before it
    // returns.
    for (auto& t : threads) t.join();
    if (failed && error) *error = firstError;
    return !failed;
}

}  // namespace glowwood
