#pragma once
// The player's side before and during the battle: the roster of troop types and heroes, the unit
// bar's current choice, and the lists of the player's units on the field. Creates a unit when a
// grid cell asks for one, removes units as they die or when the grid is cleared, and raises the
// defeat when the last player unit is gone.
#include <vector>

#include "army/troop.h"
#include "battle/states/unit_list.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class CharacterManager : public bf::Component {
 public:
  static inline bf::Handle<CharacterManager> Instance;
  std::vector<Troop> troops;
  std::vector<Hero> heros;
  // The hero prepared for this level, hidden until deployed.
  UnitList inactiveHeros;
  bf::Handle<bf::GameObject> playersParent;
  bf::Handle<bf::GameObject> herosParent;
  int SelectedCharacter = 0;
  int SelectedHero = 0;
  // The living units on the field: troops, the deployed hero, summoned units.
  UnitList players;
  // Every troop deployed in this scene, in order; never shrinks (it keeps the fallen).
  UnitList army;

  void Awake() override;
  void Start() override;

  const Troop& GetSelectCharacterData() const;
  const Hero& GetSelectHeroData() const;
  // Whether the current choices name an entry of the roster.
  bool HasSelectedTroop() const;
  bool HasSelectedHero() const;
  void SelectTroop(int index);
  void SelectHero(int index);
  void SpawnAndDisableHeros();

 private:
  void SubscribeToEvents();
  void SpawnPlayer(bf::Vector3 spawnPos);
  void SpawnHero(bf::Vector3 spawnPos);
  void RemovePlayer(bf::GameObject* player);
  void ResetPlayerCharacters();
  void ApplySpawnYaw(bf::Transform& unit) const;

  int playersSpawnRotation = -90;
};
