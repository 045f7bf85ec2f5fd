/*
 * Builds one audio source per clip and plays effects by clip name. OnCreate keeps the first player
 * across scene loads and fills `sources`; PlaySfx then drops requests made during a pause and
 * hands the rest to PlayClipByName, which applies the stored switch.
 */
#include "game/audio/GameplaySFX.h"

#include "game/player/Pause.h"
#include "game/progress/Keys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace glowwood {

std::vector<Ref<AudioSource>> MakeClipSources(GameObject& object,
                                              const std::vector<ClipRef>& clips) {
    for (size_t i = 0; i < clips.size(); ++i) object.AddComponent<AudioSource>();
    std::vector<Ref<AudioSource>> sources;
    // Sources the object already had are collected too: one existing source and three clips give
    // four sources, of which the first three get clips.
    for (AudioSource* s : object.GetComponents<AudioSource>()) sources.emplace_back(s);
    for (size_t i = 0; i < clips.size() && i < sources.size(); ++i) {
        sources[i]->clip = clips[i];
        sources[i]->playOnAwake = false;
    }
    return sources;
}

void PlayClipByName(const std::vector<ClipRef>& clips, const std::vector<Ref<AudioSource>>& sources,
                    const std::string& name, float volume) {
    // Read on every call, so a changed switch applies from the next effect on.
    bool off = Store::Current().GetString(keys::kSfxOn) == keys::kFalse;
    for (size_t i = 0; i < clips.size() && i < sources.size(); ++i) {
        // The loop goes on after a match, so clips sharing a name all play.
        if (clips[i].name != name || !sources[i]) continue;
        if (off) {
            sources[i]->Stop();
        } else {
            sources[i]->volume = volume;
            sources[i]->Play();
        }
    }
}

void GameplaySFX::OnCreate() {
    if (!instance) {
        instance = Ref<GameplaySFX>(this);
        world().KeepAcrossLoads(gameObject());
    } else {
        world().Destroy(gameObject());
    }
    sources = MakeClipSources(gameObject(), clips);
}

void GameplaySFX::PlaySfx(const std::string& name, float volume) {
    // Only this method tests the pause; a direct caller of PlayClipByName must do so itself.
    if (Pause::pause) return;
    PlayClipByName(clips, sources, name, volume);
}

void GameplaySFX::GamePlaySFXStop() {
    for (size_t i = 0; i < clips.size() && i < sources.size(); ++i)
        if (sources[i]) sources[i]->Pause();
}

void GameplaySFX::GamePlaySFXPlay() {
    for (size_t i = 0; i < clips.size() && i < sources.size(); ++i)
        if (sources[i]) sources[i]->UnPause();
}

}  // namespace glowwood
