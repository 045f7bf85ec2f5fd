// Precompiled for the test binaries: the game's headers and GoogleTest.
#pragma once
#include "Game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
