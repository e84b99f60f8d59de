/*
 * Copies the two movement axes into public fields once per frame, so readers going through
 * Instance share one sample. Logging them is optional.
 */
#include "screens/input_manager.h"

#include <cstdio>
#include <string>

#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace {

// The shortest text that reads back as the same value: "0.5", "-1", "0".
std::string AxisText(float value) {
  // snprintf cuts the text to the buffer's size and ends it with a zero, so the returned string is
  // well formed.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace

void InputManager::Awake() { singleton::KeepFirst(Instance, *this); }

void InputManager::Update() {
  horizontal = bf::Input::GetAxis("Horizontal");
  vertical = bf::Input::GetAxis("Vertical");
  if (logInput) {
    bf::Debug::Log("Horizontal Axis: " + AxisText(horizontal));
    bf::Debug::Log("Vertical Axis: " + AxisText(vertical));
  }
}

// All three fields can come from the scene, but the first Update overwrites both axes; only
// logInput keeps its scene value.
BF_COMPONENT(InputManager) {
  t.field("horizontal", &InputManager::horizontal);
  t.field("vertical", &InputManager::vertical);
  t.field("logInput", &InputManager::logInput);
}
