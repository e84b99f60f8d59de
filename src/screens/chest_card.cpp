/*
 * Binds the card's picture, name label and template folder to scene-file field names.
 */
#include "screens/chest_card.h"

#include "platform/assets/registry.h"

BF_COMPONENT(ChestCard) {
  t.field("itemImage", &ChestCard::itemImage)
      .field("itemName", &ChestCard::itemName)
      .field("heroTemplateFolder", &ChestCard::heroTemplateFolder);
}
