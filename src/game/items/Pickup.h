#pragma once
#include <string_view>

namespace glowwood {

class Collider;

// What the items of the levels share when the character walks into them.
namespace pickup {

// The character's collider (tag "Player") touched the item.
bool IsPlayer(const Collider& other);
// "respawn" at half volume through the gameplay sound player.
void PlaySound();
// Jump speed 0, then speed 0: the character stands until a move or jump
// button sets them again.
void FreezePlayer();
// A stored flag reads "true".
bool Flag(std::string_view key);
// Stores `value` under `key` and saves at once.
void StoreAndSave(std::string_view key, std::string_view value);

}  // namespace pickup
}  // namespace glowwood
