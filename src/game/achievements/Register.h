/*
 * Declares the entry point that registers the achievements subsystem's behaviours.
 */
#pragma once

namespace glowwood {

class Registry;

void RegisterAchievementsBehaviours(Registry& r);

}  // namespace glowwood
