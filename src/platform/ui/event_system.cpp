/*
 * Answers pointer questions by passing them to the UiSystem; without one the hit list is empty, so
 * the pointer counts as over nothing.
 */
#include "platform/ui/event_system.h"

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace bf {

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(Input::pointerPosition()); }

bool EventSystem::IsPointerOverGameObject(const Vector2& p) { return !RaycastAll(p).empty(); }

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& p) {
  UiSystem* ui = UiSystem::Find();
  return ui ? ui->RaycastAll(p) : std::vector<GameObject*>{};
}

}  // namespace bf
