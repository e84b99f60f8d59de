#include "platform/ui/button.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"

namespace bf {

std::string Button::actionName() const {
  if (hasAction()) return action;
  const auto names = onClick.ActionNames();
  return names.empty() ? std::string() : names.front();
}

void Button::Press() {
  if (!isActiveAndEnabled()) return;
  if (!IsInteractable()) {
    onRefused.Invoke();
    return;
  }
  // The button may be destroyed by what it runs (a dialog closing its own panel is fine; a scene
  // reload only happens at the end of the frame).
  Handle<Button> self(this);
  RunAction(gameObject());
  if (self) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace bf

BF_COMPONENT_NAMED(bf::Button, Button, "Button") {
  t.inherits<bf::Selectable>()
      .field("action", &bf::UiActionBinding::action)
      .field("arg", &bf::UiActionBinding::arg)
      .check([](const bf::Button& b, bf::LoadContext& ctx, const std::string& path) {
        b.CheckAction(bf::UiArgType::None, ctx, path);
      });
}
