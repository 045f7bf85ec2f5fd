#pragma once
#include "game/audio/BossMusicController.h"

namespace glowwood {

// The butterfly fight's music: it fades once Butterfly::Instance has no health
// left (or the character has none) and pauses with the game.
class BGMBut : public BossMusicController {
public:
    static void Describe(Schema<BGMBut>& s) { DescribeMusic(s); }

protected:
    bool BossDefeated() const override;
};

}  // namespace glowwood
