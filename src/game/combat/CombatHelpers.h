#pragma once
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>

#include "platform/core/SceneSource.h"

namespace glowwood {

class GameObject;
class World;

// Small steps that the sword, the hazards and the enemies share.

// Plays a gameplay sound, if the scene has a sound player.
void PlaySfx(const std::string& name, float volume);
// Plays one of the names, picked uniformly at random.
void PlayOneOf(std::initializer_list<const char*> names, float volume);

// Spawns a copy of the template at a world position with no rotation; an
// empty template spawns nothing.
void SpawnAt(World& world, const TemplateRef& fx, glm::vec3 position);

// Which way a push goes along x: +1 when `to` lies right of `from`, -1 when it
// lies left, 0 at exactly the same x.
int Away(float fromX, float toX);

// The character's death state: every box collider of its object switched off,
// its sprites fully transparent black, its body's gravity scale 0. It then
// touches nothing, shows nothing and does not fall.
void EnterDeathState(GameObject& character);

// The character's object: the first Player in the scene, else the object that
// touched (a character without the Player behaviour).
GameObject& CharacterObject(World& world, GameObject& touching);

}  // namespace glowwood
