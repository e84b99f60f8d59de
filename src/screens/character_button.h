#pragma once
// A button of the unit bar: a press chooses what the next tap on the placement grid deploys (a
// troop type or the hero) and moves the bar's single selection marker to this button.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class CharacterButton : public bf::Component {
 public:
  int CharacterToSpawnIndex = 0;
  int HeroToSpawnIndex = 0;
  bf::Handle<bf::Text> CoinText;
  bf::Handle<bf::Image> UnitImage;
  bf::Handle<bf::Image> BtnImage;
  bf::Handle<bf::Image> disabledImage;
  bf::Handle<bf::GameObject> disabledLabel;
  bf::Handle<bf::GameObject> selectionImage;

  void SelectCharacter();
  void SelectHero();

  // Whether the marker is on this button.
  bool selected() const;

 private:
  void SetSelectionUI();
};
