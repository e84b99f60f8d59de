#pragma once
// Where the screens plug into the driver's view of the interface.
//
// Labels: the state's "labels" object holds every published label under the name of the
// component field that references it, then every other active text label under its object's
// name. A screen publishes its labels from its own file:
//
//   const bf::driver::LabelRegistration kLevel("levelsTextTmp", []() -> bf::Text* {
//     return GameUIManager::Instance ? GameUIManager::Instance->levelsTextTmp.get() : nullptr;
//   });
//
// Dialog: the state's "dialog" is null until the dialogs give their source
// (SetDialogSource(fn), fn returning {"title":…,"message":…} of the visible dialog, or null).
//
// Tap targets: besides "screen": [x, y], a tap may name a target that a feature turns into a
// screen point ({"op":"tap","cell":[i,j]}); the resolver throws CommandError for a bad value.
#include <functional>
#include <string>

#include "app/driver/driver.h"
#include "platform/core/math.h"

namespace bf {
class Text;
}

namespace bf::driver {

using LabelFn = std::function<Text*()>;
void PublishLabel(const std::string& fieldName, LabelFn fn);
struct LabelRegistration {
  LabelRegistration(const std::string& fieldName, LabelFn fn) { PublishLabel(fieldName, std::move(fn)); }
};
// The labels as the state reports them: field names first, then object names.
Json CurrentLabels();

void SetDialogSource(std::function<Json()> source);
// The source given last (empty when none), so a caller that replaces it for a while can put it back.
std::function<Json()> DialogSource();

using TapTargetFn = std::function<Vector2(const Json& value)>;
void RegisterTapTarget(const std::string& key, TapTargetFn fn);
struct TapTargetRegistration {
  TapTargetRegistration(const std::string& key, TapTargetFn fn) { RegisterTapTarget(key, std::move(fn)); }
};
// The key names of the registered tap targets, and the resolver of one (nullptr when none).
std::vector<std::string> TapTargetNames();
const TapTargetFn* FindTapTarget(const std::string& key);

}  // namespace bf::driver
