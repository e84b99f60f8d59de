#pragma once
// The battle's sound requests, by the names of the game's sound table. They reach the scene's
// sound component, which listens while it lives; a scene without one (a test, a headless
// simulation) is silent. The battle code knows nothing of the screens that play them.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace unit_sounds {

enum class Channel { Player, Enemy, Hero, Cannon };
using Player = std::function<void(Channel, const std::string& name)>;
// The requests go to `play` for as long as `listener` exists (the latest listener wins).
void Listen(bf::Component& listener, Player play);

void PlayPlayerSound(const std::string& name);
void PlayEnemySound(const std::string& name);
void PlayHeroSound(const std::string& name);
void PlayCannonSound(const std::string& name);
}  // namespace unit_sounds
