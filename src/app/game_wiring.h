#pragma once
// What joins the engine's parts into a playable game, for every run (a window or headless):
// the renderer draws the interface's draw list over the scene, and a press that no interface
// element takes goes on to the collider under it, seen through the main camera, and that
// finger's moves and lift follow it into the world (a drag across colliders enters each).
#include "platform/core/engine.h"

namespace bf::app {

// Installs every system of the game from one list (input, physics, navigation, tweens, audio,
// the ad network, analytics, the interface, the renderer, which makes its off-screen context
// only when a picture is first asked for), hands the renderer the interface, and routes
// unclaimed presses to the physics pick.
void WireGame(Engine& engine);

// The object that the last unclaimed press reached (empty when it met nothing), and the
// number of unclaimed presses so far: the driver's tap reports what it touched.
struct WorldPress {
  Handle<GameObject> object;
  long count = 0;
};
const WorldPress& LastWorldPress();

}  // namespace bf::app
