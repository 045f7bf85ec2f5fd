// Precompiled for the game, the application and the benchmarks: the engine's
// headers and what every behaviour includes.
#pragma once
#include "Engine.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
