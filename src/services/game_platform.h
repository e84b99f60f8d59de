#pragma once
// The platform a build of the game targets.
#include "platform/assets/codec.h"

enum class GamePlatform {
  Android = 0,
  iOS = 1,
};

BF_ENUM_NAMES(GamePlatform, "Android", "iOS");
