#pragma once
// The ground a sandbox battle is fought on is that of a catalogue battle scene: its floor, its
// castles and its scenery, without the level's set-up and camera rig (the sandbox brings its
// own). Taken from the scene's own file, so a battlefield made for the catalogue is one for the
// sandbox too.
#include <string>
#include <vector>

namespace bf {
class AssetDatabase;
class GameObject;
}  // namespace bf

namespace sandbox_battlefield {

// Whether `name` is a scene of the build list that places a level set-up; when not, `whyNot`
// says so in one line.
bool IsBattlefield(const bf::AssetDatabase& assets, const std::string& name, std::string& whyNot);

// Every battle scene of the build list, in build order.
std::vector<std::string> Names(const bf::AssetDatabase& assets);

// Builds the battlefield into the active scene under one root object "Battlefield"; nullptr
// (with a log line) when it cannot be had.
bf::GameObject* Load(bf::AssetDatabase& assets, const std::string& name);

}  // namespace sandbox_battlefield
