/*
 * Lists the audio behaviours in one place, pairing each class with the name it is registered
 * under. The class headers and the reflection header are included because the add template needs
 * the complete types.
 */
#include "game/audio/Register.h"

#include "game/audio/AudioMixerControl.h"
#include "game/audio/AudioSwitchOnOff.h"
#include "game/audio/BGMBut.h"
#include "game/audio/BGMGameplay.h"
#include "game/audio/BGMLast.h"
#include "game/audio/BGMSpider.h"
#include "game/audio/BGM_MainMenu.h"
#include "game/audio/ButtonSound.h"
#include "game/audio/ElevatorSFX.h"
#include "game/audio/GameplaySFX.h"
#include "game/audio/GearSFX.h"
#include "game/audio/ItemSFX.h"
#include "game/audio/PlayingSfxInAnimation.h"
#include "game/audio/SFXCompleteLevel.h"
#include "game/audio/SignSFX.h"
#include "game/audio/SpikeSFX.h"
#include "game/audio/UISFX.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A new audio behaviour needs both its include and a line here. BossMusicController has no entry
// because it is abstract: its three subclasses supply BossDefeated and are added instead.
void RegisterAudioBehaviours(Registry& r) {
    r.add<GameplaySFX>("GameplaySFX");
    r.add<UISFX>("UISFX");
    r.add<BGM_MainMenu>("BGM_MainMenu");
    r.add<BGMGameplay>("BGMGameplay");
    r.add<BGMSpider>("BGMSpider");
    r.add<BGMBut>("BGMBut");
    r.add<BGMLast>("BGMLast");
    r.add<SFXCompleteLevel>("SFXCompleteLevel");
    r.add<AudioSwitchOnOff>("AudioSwitchOnOff");
    r.add<AudioMixerControl>("AudioMixerControl");
    r.add<ButtonSound>("ButtonSound");
    r.add<SignSFX>("SignSFX");
    r.add<ElevatorSFX>("ElevatorSFX");
    r.add<GearSFX>("GearSFX");
    r.add<ItemSFX>("ItemSFX");
    r.add<SpikeSFX>("SpikeSFX");
    r.add<PlayingSfxInAnimation>("PlayingSfxInAnimation");
}

}  // namespace glowwood
