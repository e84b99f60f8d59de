#include "army/grid_cell.h"

#include <string>

#include "army/character_manager.h"
#include "army/coin_manager.h"
#include "army/grid_manager.h"
#include "frame/event_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/event_system.h"


BF_COMPONENT(gridcell) {}
BF_COMPONENT(GridCellHero) {}

// The battle screen tells the player through the hub; a scene without a hub logs it.
void ShowOutOfCoins() {
  if (EventManager* hub = EventManager::Instance.get()) hub->OnOutOfCoins.Raise();
  else bf::Debug::Log(std::string(kOutOfCoinsTitle) + ": " + kOutOfCoinsMessage);
}

void GridCellBase::Start() {
  bf::Transform* sprite = transform().Find("Sprite");
  spriteRenderer.reset(sprite ? &sprite->gameObject() : nullptr);
  if (EventManager::Instance) EventManager::Instance->ClearGrid.Subscribe(this, &GridCellBase::Free);
}

void GridCellBase::Free() {
  if (spriteRenderer) spriteRenderer->SetActive(true);
  occupied = false;
}

void GridCellBase::Take() {
  occupied = true;
  if (spriteRenderer) spriteRenderer->SetActive(false);
}

// Only enabled ray casters count: the joystick's is switched on when the battle starts.
bool GridCellBase::IsPointerOverUIObject() const { return bf::EventSystem::IsPointerOverGameObject(); }

void gridcell::OnPointerDown() {
  if (occupied || IsPointerOverUIObject()) return;
  if (!CharacterManager::Instance || CharacterManager::Instance->SelectedCharacter < 0) return;
  SpawnCharacter();
}

void gridcell::SpawnCharacter() {
  CharacterManager& roster = *CharacterManager::Instance;
  if (roster.SelectedCharacter < 0) return;
  // A choice that names no troop type (a bad scene) cannot be priced or deployed.
  if (!roster.HasSelectedTroop()) return;
  const int cost = roster.GetSelectCharacterData().troopCosts;
  if (!CoinManager::Instance || CoinManager::Instance->coins < cost) {
    ShowOutOfCoins();
    return;
  }
  Take();
  if (EventManager::Instance) EventManager::Instance->SpawnPlayer.Raise(transform().position());
}

void GridCellHero::OnPointerDown() {
  if (occupied || IsPointerOverUIObject()) return;
  if (!CharacterManager::Instance || CharacterManager::Instance->SelectedHero < 0) return;
  SpawnHero();
}

// The hero is free and there is one: taking this cell frees every other hero cell.
void GridCellHero::SpawnHero() {
  if (CharacterManager::Instance->SelectedHero < 0) return;
  if (GridManager::Instance)
    for (const auto& cell : GridManager::Instance->heroCells)
      if (cell) cell->Free();
  Take();
  if (EventManager::Instance) EventManager::Instance->SpawnHero.Raise(transform().position());
}
