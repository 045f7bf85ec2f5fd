#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Particles.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A boss's hit flash, read from its health (it changes nothing the game
// reads): each time the spider, the butterfly or the last boss on this object
// loses health, `flash` (a light shape over the boss) flares to `peak` and
// fades out over `flashTime` seconds, and `sparks` throws `sparkCount` sparks.
class BossLook : public Behaviour {
public:
    Ref<Sprite> flash;
    Ref<ParticleEmitter> sparks;
    float peak = 0.5f;
    float flashTime = 0.12f;
    int sparkCount = 10;

    static void Describe(Schema<BossLook>& s) {
        s.field("flash", &BossLook::flash)
            .field("sparks", &BossLook::sparks)
            .field("peak", &BossLook::peak)
            .field("flashTime", &BossLook::flashTime)
            .field("sparkCount", &BossLook::sparkCount);
    }

    // The boss's health now (that of its behaviour on this object), or
    // `fallback` without one.
    int Health(int fallback) const;

    void OnStart() override;
    void OnFrame() override;

private:
    int last_ = 0;
    float left_ = 0.0f;  // of the flash
};

}  // namespace glowwood
