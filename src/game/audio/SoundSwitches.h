#pragma once
#include <vector>

#include "game/progress/Keys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/Store.h"

// The two sound switches as every sound-making behaviour reads them (only
// "false" means off), and small steps over lists of sources.
namespace glowwood::sound {

inline bool SfxOff() {
    return Store::Current().GetString(keys::kSfxOn) == keys::kFalse;
}
inline bool BgmOff() {
    return Store::Current().GetString(keys::kBgmOn) == keys::kFalse;
}

// Every audio source of the object, in the order they were attached.
inline std::vector<Ref<AudioSource>> SourcesOf(const GameObject& o) {
    std::vector<Ref<AudioSource>> out;
    for (AudioSource* s : o.GetComponents<AudioSource>()) out.emplace_back(s);
    return out;
}

inline void PlayAll(const std::vector<Ref<AudioSource>>& sources) {
    for (const Ref<AudioSource>& s : sources)
        if (s) s->Play();
}
inline void PauseAll(const std::vector<Ref<AudioSource>>& sources) {
    for (const Ref<AudioSource>& s : sources)
        if (s) s->Pause();
}
inline void UnPauseAll(const std::vector<Ref<AudioSource>>& sources) {
    for (const Ref<AudioSource>& s : sources)
        if (s) s->UnPause();
}

// Entry i of a list, or null when the list is shorter or the source is gone.
inline AudioSource* At(const std::vector<Ref<AudioSource>>& sources, size_t i) {
    return i < sources.size() && sources[i] ? sources[i].get() : nullptr;
}

// Whether the object that a contact came from shows exactly that colour on
// its sprite (a pressure button or sign: pure green is on, pure red is off).
bool SpriteShows(const GameObject& o, const Color& colour);

// A screen that opens with its own sounds: they play unless `off`, and are
// held while the game is paused.
void StartOpeningSounds(const std::vector<Ref<AudioSource>>& sources, bool off);

}  // namespace glowwood::sound
