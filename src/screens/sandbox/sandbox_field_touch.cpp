/*
 * Forwards a press, with its screen position, and the release to the current sandbox screen;
 * without a screen both are ignored.
 */
#include "screens/sandbox/sandbox_field_touch.h"

#include "platform/assets/registry.h"
#include "platform/input/input.h"
#include "screens/sandbox/sandbox_screen.h"

void SandboxFieldTouch::OnPointerDown() {
  if (SandboxScreen* screen = SandboxScreen::Instance.get()) screen->PressField(bf::Input::pointerPosition());
}

void SandboxFieldTouch::OnPointerUp() {
  if (SandboxScreen* screen = SandboxScreen::Instance.get()) screen->LiftField();
}

BF_COMPONENT(SandboxFieldTouch) {}
