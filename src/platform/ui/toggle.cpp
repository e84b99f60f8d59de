/*
 * Flips a switch on click, keeping its mark's active state in step with isOn. Changes go through
 * SetIsOn, which updates state and mark before telling the action and then the handlers, so both
 * see the new state.
 */
#include "platform/ui/toggle.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"

namespace bf {

void Toggle::Start() { showMark(); }

void Toggle::showMark() {
  if (GameObject* mark = graphic.get(); mark && mark->activeSelf() != isOn) mark->SetActive(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  showMark();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  // The action may destroy this toggle; the handle tells whether it still exists before its
  // handlers are touched.
  Handle<Toggle> self(this);
  const UiActionArg value = UiActionArg::OfBool(on);
  RunAction(gameObject(), &value);
  if (self) onValueChanged.Invoke(on);
}

// Picks up isOn written directly, without a setter.
void Toggle::PrepareLayout() {
  Selectable::PrepareLayout();
  showMark();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace bf

BF_COMPONENT_NAMED(bf::Toggle, Toggle, "Toggle") {
  t.inherits<bf::Selectable>()
      .field("isOn", &bf::Toggle::isOn)
      .field("graphic", &bf::Toggle::graphic)
      .field("action", &bf::UiActionBinding::action)
      .field("arg", &bf::UiActionBinding::arg)
      .check([](const bf::Toggle& x, bf::LoadContext& ctx, const std::string& path) {
        x.CheckAction(bf::UiArgType::Bool, ctx, path);
      });
}
