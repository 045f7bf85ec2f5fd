#pragma once
#include "game/audio/BossMusicController.h"

namespace glowwood {

// The last boss fight's music: it fades once LastBoz::Instance has no health
// left (or the character has none) and pauses with the game.
class BGMLast : public BossMusicController {
public:
    static void Describe(Schema<BGMLast>& s) { DescribeMusic(s); }

protected:
    bool BossDefeated() const override;
};

}  // namespace glowwood
