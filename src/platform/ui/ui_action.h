#pragma once
// Operations that scene files bind to interface controls by name ("GameUIManager.StartBattle").
// Game code registers each operation once, next to its component's field table:
//
//   BF_COMPONENT(GameUIManager) {
//     bf::UiActions::Register("GameUIManager.StartBattle",
//                             [](bf::GameObject&) { GameUIManager::Instance->StartBattle(); });
//     bf::UiActions::Register("Menu.ToggleShopPanel", bf::UiArgType::Int,
//                             [](bf::GameObject&, const bf::UiActionArg& a) { ... a.Int() ... });
//   }
//
// The function receives the control's own object (a unit-bar button finds its CharacterButton
// there). An operation that takes a value gets it from the file ("arg": 1, "arg": true,
// "arg": {"object": "Canvas/Shop"}) or, when the file gives none, from the control (a toggle's
// new state, a slider's value).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/codec.h"
#include "platform/core/game_object.h"

namespace bf {

enum class UiArgType { None, Int, Float, Bool, String, Object };

const char* UiArgTypeName(UiArgType type);

struct UiActionArg {
  UiArgType type = UiArgType::None;
  long long intValue = 0;
  double floatValue = 0;
  bool boolValue = false;
  std::string stringValue;
  Handle<GameObject> objectValue;

  int Int() const { return static_cast<int>(intValue); }
  float Float() const { return static_cast<float>(floatValue); }
  bool Bool() const { return boolValue; }
  const std::string& String() const { return stringValue; }
  GameObject* Object() const { return objectValue.get(); }

  static UiActionArg OfBool(bool v);
  static UiActionArg OfFloat(float v);
};

using UiActionFn = std::function<void(GameObject& control, const UiActionArg& arg)>;

struct UiActionInfo {
  std::string name;
  UiArgType arg = UiArgType::None;
  UiActionFn run;
};

class UiActions {
 public:
  // A later registration of the same name replaces the earlier one. Returns true so it can
  // initialise a static.
  static bool Register(std::string name, std::function<void(GameObject& control)> fn);
  static bool Register(std::string name, UiArgType arg, UiActionFn fn);
  static const UiActionInfo* Find(std::string_view name);
  static std::vector<std::string> Names();
  static void Unregister(std::string_view name);

 private:
  static std::map<std::string, UiActionInfo, std::less<>>& table();
};

// The value a file gives to a control's action: a number, a flag, a string or
// {"object": "path"}. Checked against the action's argument type once the control is read.
struct UiActionArgField {
  bool given = false;
  UiActionArg value;
};

template <>
struct JsonCodec<UiActionArgField> {
  static void Read(UiActionArgField& out, const json& j, LoadContext& ctx, const std::string& path);
};

// An {"object": "path"} argument inside a template names the copy's own object.
template <>
struct FieldCopy<UiActionArgField> {
  static void Remap(UiActionArgField& field, const Counterparts& c) {
    FieldCopy<Handle<GameObject>>::Remap(field.value.objectValue, c);
  }
  static bool Same(const UiActionArgField& a, const UiActionArgField& b, const Counterparts& c) {
    const UiActionArg &x = a.value, &y = b.value;
    return a.given == b.given && x.type == y.type && x.intValue == y.intValue && x.floatValue == y.floatValue &&
           x.boolValue == y.boolValue && x.stringValue == y.stringValue &&
           FieldCopy<Handle<GameObject>>::Same(x.objectValue, y.objectValue, c);
  }
};

// A control's binding, read from the file's "action" and "arg" fields. The controls inherit it.
struct UiActionBinding {
  std::string action;
  UiActionArgField arg;

  bool hasAction() const { return !action.empty(); }
  // Runs the action for control; eventValue is the control's own value, used when the file gives
  // no argument. An action that is not registered (only possible for bindings made in code) is
  // logged and skipped.
  void RunAction(GameObject& control, const UiActionArg* eventValue = nullptr) const;
  // Load-time check: the name is registered and the argument fits; eventType is what the control
  // itself can pass (None for a button).
  void CheckAction(UiArgType eventType, LoadContext& ctx, const std::string& path) const;
};

}  // namespace bf
