#pragma once
#include "game/audio/BossMusicController.h"

namespace glowwood {

// The spider fight's music: it fades once Spider::Instance has no health
// left (or the character has none) and pauses with the game.
class BGMSpider : public BossMusicController {
public:
    static void Describe(Schema<BGMSpider>& s) { DescribeMusic(s); }

protected:
    bool BossDefeated() const override;
};

}  // namespace glowwood
