#pragma once
// What the automation driver needs of the interface: the buttons a finger could press now, and
// pressing one through the real pointer path.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Button;

namespace ui {

struct VisibleButton {
  std::string action;  // the bound action name; empty when the button has none
  std::string path;    // the object's path from its scene root, for messages
  Rect rect;           // screen pixels, lower-left origin
  Handle<Button> button;
};

// Every button that is shown, interactable and reachable (a finger at the centre of its
// rectangle would press it), in screen order: top to bottom, then left to right.
std::vector<VisibleButton> VisibleButtons();
// Presses the index-th visible button bound to action with a pointer down and up at the centre
// of its rectangle. Returns an empty string when pressed, else what went wrong.
std::string PressButton(const std::string& action, int index);

}  // namespace ui
}  // namespace bf
