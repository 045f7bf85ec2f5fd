#include "game/audio/Register.h"

#include "game/audio/GameplaySFX.h"
#include "game/audio/UISFX.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

void RegisterAudioBehaviours(Registry& r) {
    r.add<GameplaySFX>("GameplaySFX");
    r.add<UISFX>("UISFX");
}

}  // namespace glowwood
