/*
 * Turns the name of a scene object into a troop index and raises it on the event hub's
 * CharacterIndex; controls get here through the registered action "CharacterSelector.Select".
 */
#include "screens/character_selector.h"

#include <charconv>
#include <string>

#include "frame/event_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_action.h"

int CharacterSelector::IndexFromName() const {
  const std::string& name = gameObject().name;
  int value = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The whole name must be digits: "2" gives 2, while "2a" stops early, an empty name fails to
  // parse and "-1" is negative, so these give -1.
  if (error != std::errc() || end != name.data() + name.size() || value < 0) return -1;
  return value;
}

void CharacterSelector::Select() {
  const int index = IndexFromName();
  // A misnamed selector is a fault of the scene: say so rather than choose some troop.
  if (index < 0) {
    bf::Debug::Log("CharacterSelector: the object name \"" + gameObject().name + "\" is not a troop index");
    return;
  }
  if (EventManager::Instance) EventManager::Instance->CharacterIndex.Raise(index);
}

BF_COMPONENT(CharacterSelector) {
  bf::UiActions::Register("CharacterSelector.Select", [](bf::GameObject& control) {
    if (auto* s = control.GetComponent<CharacterSelector>()) s->Select();
  });
}
