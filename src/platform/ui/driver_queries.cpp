/*
 * Finds the buttons a pointer could press at this moment and presses one by its action name.
 * VisibleButtons refreshes the interface, gathers candidates from its elements, ray casts at each
 * centre to drop covered ones and sorts the rest. PressButton runs that query afresh on each call,
 * so its index counts in the order of that moment.
 */
#include "platform/ui/driver_queries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bf::ui {
namespace {

std::string pathOf(const GameObject& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

// A rectangle partly on the screen counts, but one no more than half a pixel wide or high does
// not.
bool onScreen(const Rect& r) {
  return r.width > 0.5f && r.height > 0.5f && r.x < static_cast<float>(Screen::width()) && r.x + r.width > 0 &&
         r.y < static_cast<float>(Screen::height()) && r.y + r.height > 0;
}

}  // namespace

std::vector<VisibleButton> VisibleButtons() {
  std::vector<VisibleButton> out;
  UiSystem* ui = UiSystem::Find();
  if (!ui) return out;
  ui->Refresh();
  // Snapshot the entries: each reachability check below lays the interface out again.
  struct Candidate {
    Button* button;
    Rect rect;
  };
  std::vector<Candidate> candidates;
  for (const UiElementEntry& e : ui->elements()) {
    if (!e.takesPointer || !e.interactable || e.alpha <= 0) continue;
    auto* button = dynamic_cast<Button*>(FindUiHandler<IPointerClickHandler>(&e.graphic->gameObject()));
    if (!button || !button->IsInteractable()) continue;
    // More than one graphic can lead to the same button, so a button already listed is skipped.
    if (std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.button == button; })) continue;
    const Rect r = RectTransform::Of(button->gameObject()).screenRect();
    if (!onScreen(r)) continue;
    candidates.push_back({button, r});
  }
  for (const Candidate& c : candidates) {
    const auto hits = ui->RaycastAll(c.rect.center(), false);
    // The front hit is the top-most element, so a button whose centre is covered by something else
    // is left out.
    if (hits.empty() || FindUiHandler<IPointerClickHandler>(hits.front()) != c.button) continue;
    out.push_back({c.button->actionName(), pathOf(c.button->gameObject()), c.rect, Handle<Button>(c.button)});
  }
  // Tops are compared in whole pixels, so a row's buttons keep left-to-right order despite rounding.
  std::stable_sort(out.begin(), out.end(), [](const VisibleButton& a, const VisibleButton& b) {
    // With a lower-left origin the top is y plus height: tops of 99.6 and 100.3 both round to 100,
    // so x decides.
    const long ay = std::lround(a.rect.y + a.rect.height), by = std::lround(b.rect.y + b.rect.height);
    if (ay != by) return ay > by;
    return a.rect.x < b.rect.x;
  });
  return out;
}

std::string PressButton(const std::string& action, int index) {
  if (index < 0) return "the index must not be negative";
  int seen = 0;
  for (const VisibleButton& b : VisibleButtons()) {
    if (b.action != action) continue;
    // Index 1 passes over the first match and presses the second; if the loop runs out, seen holds
    // the number of matches for the message.
    if (seen++ != index) continue;
    const Vector2 centre = b.rect.center();
    Input::PointerDown(Input::kDriverPointer, centre);
    Input::PointerUp(Input::kDriverPointer, centre);
    return {};
  }
  if (seen == 0) return "no visible button is bound to \"" + action + "\"";
  return "only " + std::to_string(seen) + " visible button" + (seen == 1 ? " is" : "s are") + " bound to \"" + action +
         "\" (index " + std::to_string(index) + " asked for)";
}

}  // namespace bf::ui
