/*
 * Resolves a picture name to a sprite in steps: a lookup in the sprite library, then a 128-pixel
 * portrait rendered from the template, and failing both a reference that carries only the name. A
 * rendered portrait is registered under that name, so a later lookup can find it.
 */
#include "screens/character_button_portrait.h"

#include <memory>

#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace {
constexpr int kPortraitPixels = 128;
}

bf::SpriteRef UnitPortrait(const std::string& pictureName, const bf::PrefabRef& unitTemplate) {
  bf::SpriteRef ref;
  ref.name = pictureName;
  if (pictureName.empty()) return ref;
  const bf::AssetDatabase* assets = bf::Engine::current().GetSystem<bf::AssetDatabase>();
  if (auto found = bf::SpriteLibrary::Find(pictureName, assets)) {
    ref.sprite = std::move(found);
    return ref;
  }
  // Only a game that draws makes portraits; a headless run without a renderer keeps no picture.
  if (!unitTemplate || !bf::Engine::current().GetSystem<bf::RenderSystem>()) return ref;
  std::shared_ptr<bf::UiTexture> texture = bf::RenderPortrait(*unitTemplate.prefab, kPortraitPixels);
  if (!texture) return ref;
  auto sprite = std::make_shared<bf::Sprite>();
  sprite->name = pictureName;
  sprite->texture = texture;
  sprite->size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
  // Registered before the move below, which leaves the local pointer empty.
  bf::SpriteLibrary::Register(sprite);
  ref.sprite = std::move(sprite);
  return ref;
}
