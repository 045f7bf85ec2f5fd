#pragma once
#include "sfxgen/GeneratedClip.h"

namespace glowwood {

// The recipes of the game's sound effects: 16-bit mono at 22050 Hz once
// written. Recipes with several takes ("jump1" … "jump4") get the take number
// from 0 up, so each take sounds a little different.
class Effects {
public:
    static constexpr int kSampleRate = 22050;

    // The character.
    static GeneratedClip Jump(int take);
    static GeneratedClip Slash(int take);
    static GeneratedClip Step(int take);
    static GeneratedClip Foot(int take);
    static GeneratedClip BoxPush(int take);
    // Hits and damage.
    static GeneratedClip BoxHit(int take);
    static GeneratedClip GearHit(int take);
    static GeneratedClip Blood(int take);  // takes 0..2 the small hits, 3 the big splat
    static GeneratedClip TakeDamage(int take);
    static GeneratedClip EnemyGone(int take);
    static GeneratedClip HitSpikes(int take);
    static GeneratedClip Teleport(int take);
    static GeneratedClip Pickup(int take);
    // Puzzle pieces and signals.
    static GeneratedClip ButtonDown(int take);
    static GeneratedClip ButtonUp(int take);
    static GeneratedClip SignGreen(int take);
    static GeneratedClip SignRed(int take);
    static GeneratedClip ElevatorStart(int take);
    static GeneratedClip Stomp(int take);
    static GeneratedClip Alert(int take);
    // Sounds that scene objects play on their own sources (GearLoop and
    // ElevatorLoop loop without a seam).
    static GeneratedClip GearLoop(int take);
    static GeneratedClip ElevatorLoop(int take);
    static GeneratedClip ItemAppear(int take);
    static GeneratedClip SpikeUp(int take);
    static GeneratedClip SpikeDown(int take);
    static GeneratedClip Explosion(int take);
    static GeneratedClip Whoosh(int take);
    static GeneratedClip Rumble(int take);
    static GeneratedClip Crack(int take);
    static GeneratedClip WingFlap(int take);
    static GeneratedClip SpiderHiss(int take);
    static GeneratedClip Roar(int take);
    static GeneratedClip Portal(int take);
    static GeneratedClip Lamp(int take);
    static GeneratedClip Swap(int take);
    // Menus.
    static GeneratedClip Click(int take);
    static GeneratedClip Back(int take);
    static GeneratedClip Popup(int take);
    static GeneratedClip Toggle(int take);
    static GeneratedClip PageTurn(int take);
    static GeneratedClip Locked(int take);
};

}  // namespace glowwood
