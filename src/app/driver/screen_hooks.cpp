/*
 * Holds what screens register with the driver (labels, a dialog source and tap targets) and serves
 * it back through the "labels" and "dialog" state fields and the lookup functions. Registration
 * only stores functions; they are called when the state is built or a tap is resolved, so they
 * must cope with a screen that has gone.
 */
#include "app/driver/screen_hooks.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace bf::driver {
namespace {

std::vector<std::pair<std::string, LabelFn>>& publishedLabels() {
  static std::vector<std::pair<std::string, LabelFn>> labels;
  return labels;
}

std::function<Json()>& dialogSource() {
  static std::function<Json()> source;
  return source;
}

std::map<std::string, TapTargetFn>& tapTargets() {
  static std::map<std::string, TapTargetFn> targets;
  return targets;
}

const StateFieldRegistration kLabels("labels", [] { return CurrentLabels(); });
const StateFieldRegistration kDialog("dialog", [] { return dialogSource() ? dialogSource()() : Json(); });

}  // namespace

void PublishLabel(const std::string& fieldName, LabelFn fn) {
  auto& labels = publishedLabels();
  for (auto& [name, f] : labels)
    if (name == fieldName) {
      f = std::move(fn);
      return;
    }
  labels.emplace_back(fieldName, std::move(fn));
}

Json CurrentLabels() {
  Json out = Json::object();
  // Remembers the published texts by address, so the scan below does not list them again under
  // their object names.
  std::set<const Text*> reported;
  for (const auto& [name, fn] : publishedLabels()) {
    Text* text = fn ? fn() : nullptr;
    if (!text) continue;
    out[name] = text->text;
    reported.insert(text);
  }
  // Without an engine there are no objects to scan, so the published labels are the whole answer.
  if (!Engine::exists()) return out;
  for (Text* text : Engine::current().FindObjectsOfType<Text>()) {
    // Only this scan skips inactive texts; a published label is reported even while hidden.
    if (!text->isActiveAndEnabled() || reported.count(text)) continue;
    const std::string& name = text->gameObject().name;
    // The first of several labels with one name keeps it; a published field name is never overwritten.
    if (!out.contains(name)) out[name] = text->text;
  }
  return out;
}

void SetDialogSource(std::function<Json()> source) { dialogSource() = std::move(source); }
std::function<Json()> DialogSource() { return dialogSource(); }

void RegisterTapTarget(const std::string& key, TapTargetFn fn) { tapTargets()[key] = std::move(fn); }

std::vector<std::string> TapTargetNames() {
  std::vector<std::string> names;
  for (const auto& [key, fn] : tapTargets()) names.push_back(key);
  return names;
}

const TapTargetFn* FindTapTarget(const std::string& key) {
  // Map entries do not move when others are added, so the returned pointer stays usable after
  // later registrations.
  auto it = tapTargets().find(key);
  return it == tapTargets().end() ? nullptr : &it->second;
}

}  // namespace bf::driver
