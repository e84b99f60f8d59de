/*
 * Turns hub events into units on the field and keeps the list of those still standing. Awake
 * publishes the unit lists; Start subscribes the handlers and prepares the hidden hero, which
 * SpawnHero later shows. The two select handlers only store an index: SpawnPlayer reads it to pick
 * the troop, while SpawnHero uses the prepared hero whatever the index. Units leave `players`
 * singly through RemovePlayer, which raises the defeat once none remain, or all together through
 * ResetPlayerCharacters, which raises nothing.
 */
#include "army/character_manager.h"

#include <algorithm>

#include "battle/sides.h"
#include "frame/event_manager.h"
#include "frame/saved_keys.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"

BF_COMPONENT(CharacterManager) {
  t.field("troops", &CharacterManager::troops);
  t.field("heros", &CharacterManager::heros);
  t.field("playersParent", &CharacterManager::playersParent);
  t.field("herosParent", &CharacterManager::herosParent);
  t.field("SelectedCharacter", &CharacterManager::SelectedCharacter);
  t.field("SelectedHero", &CharacterManager::SelectedHero);
}

namespace {
// An unset parent gives null, so the unit is created without one.
bf::Transform* TransformOf(const bf::Handle<bf::GameObject>& object) {
  return object ? &object->transform() : nullptr;
}
void RemoveFrom(UnitList& list, const bf::GameObject* unit) {
  auto it = std::find_if(list.begin(), list.end(), [unit](const auto& h) { return h.get() == unit; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

void CharacterManager::Awake() {
  if (singleton::KeepFirst(Instance, *this)) sides::PublishPlayers(*this, players, army);
}

void CharacterManager::Start() {
  SubscribeToEvents();
  SpawnAndDisableHeros();
}

void CharacterManager::SubscribeToEvents() {
  if (!EventManager::Instance) return;
  EventManager& hub = *EventManager::Instance;
  hub.RemovePlayer.Subscribe(this, &CharacterManager::RemovePlayer);
  hub.ClearGrid.Subscribe(this, &CharacterManager::ResetPlayerCharacters);
  hub.SpawnPlayer.Subscribe(this, &CharacterManager::SpawnPlayer);
  hub.SpawnHero.Subscribe(this, &CharacterManager::SpawnHero);
  hub.CharacterIndex.Subscribe(this, &CharacterManager::SelectTroop);
  hub.HeroIndex.Subscribe(this, &CharacterManager::SelectHero);
}

// Only the hero chosen in the shop is prepared.
void CharacterManager::SpawnAndDisableHeros() {
  // With nothing saved, the first hero is prepared. A saved index outside the roster prepares
  // none, and SpawnHero then only logs.
  const int saved = bf::PlayerPrefs::GetInt(SavedKeys::Hero, 0);
  for (size_t i = 0; i < heros.size(); ++i) {
    if (static_cast<int>(i) != saved || !heros[i].deployableHero) continue;
    bf::GameObject* hero = bf::Instantiate(heros[i].deployableHero, TransformOf(herosParent));
    if (!hero) continue;
    hero->SetActive(false);
    inactiveHeros.emplace_back(hero);
  }
}

// Precondition: HasSelectedTroop() holds. While a hero is chosen the index is -1, which the cast
// makes huge, and `at` throws.
const Troop& CharacterManager::GetSelectCharacterData() const {
  return troops.at(static_cast<size_t>(SelectedCharacter));
}
const Hero& CharacterManager::GetSelectHeroData() const {
  return heros.at(static_cast<size_t>(SelectedHero));
}

bool CharacterManager::HasSelectedTroop() const {
  return SelectedCharacter >= 0 && SelectedCharacter < static_cast<int>(troops.size());
}
bool CharacterManager::HasSelectedHero() const {
  return SelectedHero >= 0 && SelectedHero < static_cast<int>(heros.size());
}

// Choosing a troop clears the hero choice and the other way round; the grid cells ignore a tap
// when their own kind's index is negative.
void CharacterManager::SelectTroop(int index) {
  SelectedCharacter = index;
  SelectedHero = -1;
}

void CharacterManager::SelectHero(int index) {
  SelectedCharacter = -1;
  SelectedHero = index;
}

// Only the yaw is replaced, so a unit's own tilt about the other two axes is kept.
void CharacterManager::ApplySpawnYaw(bf::Transform& unit) const {
  bf::Vector3 euler = unit.localEulerAngles();
  euler.y = static_cast<float>(playersSpawnRotation);
  unit.setLocalEulerAngles(euler);
}

// The grid cell has checked the budget already; a deployment always deducts.
void CharacterManager::SpawnPlayer(bf::Vector3 spawnPos) {
  if (!HasSelectedTroop()) {
    bf::Debug::Log("CharacterManager: no troop type " + std::to_string(SelectedCharacter) + " to deploy");
    return;
  }
  const Troop& troop = troops[static_cast<size_t>(SelectedCharacter)];
  bf::GameObject* unit = bf::Instantiate(troop.deployableTroops, spawnPos, bf::Quaternion(1, 0, 0, 0),
                                         TransformOf(playersParent));
  // Leaving here means a failed creation adds no list entry and costs no coins.
  if (!unit) return;
  ApplySpawnYaw(unit->transform());
  players.emplace_back(unit);
  army.emplace_back(unit);
  if (EventManager::Instance) EventManager::Instance->OnDeductCoins.Raise(troop.troopCosts);
}

// One hero: deploying it again moves it, and it stays one entry of players.
void CharacterManager::SpawnHero(bf::Vector3 spawnPos) {
  // The second test covers a prepared hero that has since been destroyed, leaving an empty handle.
  if (inactiveHeros.empty() || !inactiveHeros.front()) {
    bf::Debug::Log("CharacterManager: no hero prepared to deploy");
    return;
  }
  bf::GameObject* hero = inactiveHeros.front().get();
  hero->transform().setPosition(spawnPos);
  hero->transform().SetParent(TransformOf(herosParent), true);
  hero->transform().setRotation(bf::Quaternion(1, 0, 0, 0));
  ApplySpawnYaw(hero->transform());
  hero->SetActive(true);
  // RemovePlayer erases just one entry per unit, so a second entry for the hero would keep the
  // list from emptying when it falls, and the defeat would not be raised.
  if (std::none_of(players.begin(), players.end(), [hero](const auto& h) { return h.get() == hero; }))
    players.emplace_back(hero);
}

// The defeat comes at once, unlike the victory.
void CharacterManager::RemovePlayer(bf::GameObject* player) {
  RemoveFrom(players, player);
  if (!players.empty()) return;
  bf::Debug::Log("Battle Lost");
  if (EventManager::Instance) EventManager::Instance->OnBattleLost.Raise();
}

// The hero stays prepared and can be deployed again; troops are gone for good.
void CharacterManager::ResetPlayerCharacters() {
  for (const auto& unit : players) {
    if (!unit) continue;
    // The hero is only hidden because `inactiveHeros` still refers to it and SpawnHero activates
    // that same object again.
    if (unit->CompareTag("Hero")) {
      unit->SetActive(false);
    } else {
      bf::Destroy(unit.get());
    }
  }
  players.clear();
}
