#pragma once
// The colour type lives with the engine core so that scene data and the
// puzzle logic share it; drawing includes it from here.
#include "platform/core/Color.h"
