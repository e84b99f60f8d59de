#pragma once
// The tappable cells of the placement grid: a gridcell takes one troop, a GridCellHero the hero.
// A tap arrives through the cell's collider.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

// Shared by both kinds of cell: the marker shown while the cell is free, and the tap checks.
class GridCellBase : public bf::Component {
 public:
  void Start() override;
  bool isOccupied() const { return occupied; }
  // Frees the cell and shows its marker.
  void Free();

 protected:
  void Take();
  // Whether the pointer lies over the interface, so a tap on a button above the grid stays there.
  bool IsPointerOverUIObject() const;

  bool occupied = false;
  // The cell's marker: its child "Sprite" (or the cell itself when it has none).
  bf::Handle<bf::GameObject> spriteRenderer;
};

class gridcell : public GridCellBase {
 public:
  void OnPointerDown() override;
  // A finger dragged across the grid fills each free cell it crosses, each at its price, as
  // taps would; a refusal ("Out of coins") opens its dialog, which takes the finger over.
  void OnPointerDragEnter() override { OnPointerDown(); }

 private:
  void SpawnCharacter();
};

class GridCellHero : public GridCellBase {
 public:
  void OnPointerDown() override;

 private:
  void SpawnHero();
};

// Tells the player they cannot afford a troop: the hub's OnOutOfCoins, which the battle screen
// answers with its message dialog.
void ShowOutOfCoins();
inline constexpr const char* kOutOfCoinsTitle = "Out of coins";
inline constexpr const char* kOutOfCoinsMessage = "You don't have enough coins left.";
