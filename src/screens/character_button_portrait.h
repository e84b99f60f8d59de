#pragma once
// The picture of a unit on its button: the named picture when the assets have one, otherwise a
// portrait of the unit's template drawn by the renderer (kept under that name for every later
// button). Empty when there is neither a picture nor a renderer.
#include <string>

#include "platform/assets/prefab.h"
#include "platform/ui/sprite.h"

bf::SpriteRef UnitPortrait(const std::string& pictureName, const bf::PrefabRef& unitTemplate);
