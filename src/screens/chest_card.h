#pragma once
// The card a chest shows when it opens: the granted hero's picture and name.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ChestCard : public bf::Component {
 public:
  bf::Handle<bf::Image> itemImage;
  bf::Handle<bf::Text> itemName;
  // Where a granted hero's template lives ("<folder>/<itemName>"): a record without a picture of
  // its own shows a portrait of that template.
  std::string heroTemplateFolder = "Heroes";
};
