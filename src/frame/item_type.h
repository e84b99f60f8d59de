#pragma once
// The kinds of shop items.
#include "platform/assets/codec.h"

enum class ItemType { Wizard = 0, Hero = 1 };

BF_ENUM_NAMES(ItemType, "Wizard", "Hero");

inline const char* ItemTypeName(ItemType t) { return t == ItemType::Wizard ? "Wizard" : "Hero"; }
