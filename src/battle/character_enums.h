#pragma once
// The kinds that a battle unit's record and spells are made of.
#include "platform/assets/codec.h"

enum class CharacterFaction { Player = 0, Enemy = 1 };
enum class CharacterType { Melee = 0, Archer = 1, Artillery = 2, Wizard = 3 };
enum class SpellType { Deadly = 0, Friendly = 1 };

BF_ENUM_NAMES(CharacterFaction, "Player", "Enemy");
BF_ENUM_NAMES(CharacterType, "Melee", "Archer", "Artillery", "Wizard");
BF_ENUM_NAMES(SpellType, "Deadly", "Friendly");
