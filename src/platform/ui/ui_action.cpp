/*
 * Keeps one process-wide table of named operations and ties it to what scene files say about a
 * control. JsonCodec turns the file's argument into a typed value, CheckAction compares that value
 * and the action's name with the table, and RunAction looks the name up again at each firing and
 * picks the argument to pass. Bindings hold the name and no pointer into the table, so a replaced
 * registration takes effect from the next firing. Registration has to come before the check, or
 * the name is reported as unknown.
 */
#include "platform/ui/ui_action.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace bf {

const char* UiArgTypeName(UiArgType type) {
  switch (type) {
    case UiArgType::None: return "nothing";
    case UiArgType::Int: return "an integer";
    case UiArgType::Float: return "a number";
    case UiArgType::Bool: return "true or false";
    case UiArgType::String: return "a string";
    case UiArgType::Object: return "an object ({\"object\": \"path\"})";
  }
  return "a value";
}

UiActionArg UiActionArg::OfBool(bool v) {
  UiActionArg a;
  a.type = UiArgType::Bool;
  a.boolValue = v;
  return a;
}

UiActionArg UiActionArg::OfFloat(float v) {
  UiActionArg a;
  a.type = UiArgType::Float;
  a.floatValue = v;
  return a;
}

std::map<std::string, UiActionInfo, std::less<>>& UiActions::table() {
  // Built on first use, so static initialisers in other files can register whatever order they run
  // in. The transparent comparator lets a string_view be looked up without making a string.
  static std::map<std::string, UiActionInfo, std::less<>> actions;
  return actions;
}

bool UiActions::Register(std::string name, std::function<void(GameObject& control)> fn) {
  // Declaring None makes CheckAction refuse an argument in the file, since the wrapper would drop
  // it.
  return Register(std::move(name), UiArgType::None,
                  [fn = std::move(fn)](GameObject& control, const UiActionArg&) { fn(control); });
}

bool UiActions::Register(std::string name, UiArgType arg, UiActionFn fn) {
  // The name is copied here first because the next line moves it away as the key.
  UiActionInfo info{name, arg, std::move(fn)};
  table().insert_or_assign(std::move(name), std::move(info));
  return true;
}

// The pointer leads into the map's node: adding other names leaves it valid, unregistering this
// one does not.
const UiActionInfo* UiActions::Find(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> UiActions::Names() {
  std::vector<std::string> out;
  for (const auto& [name, info] : table()) out.push_back(name);
  return out;
}

void UiActions::Unregister(std::string_view name) {
  if (auto it = table().find(name); it != table().end()) table().erase(it);
}

void JsonCodec<UiActionArgField>::Read(UiActionArgField& out, const json& j, LoadContext& ctx, const std::string& path) {
  out = {};
  out.given = true;
  UiActionArg& a = out.value;
  if (j.is_boolean()) {
    a.type = UiArgType::Bool;
    a.boolValue = j.get<bool>();
  } else if (j.is_number_integer() || j.is_number_unsigned()) {
    a.type = UiArgType::Int;
    a.intValue = j.get<long long>();
    // A 3 in the file gives intValue 3 and floatValue 3.0, so an action that takes a Float can use
    // it; 2.5 goes to the next branch and leaves intValue 0.
    a.floatValue = static_cast<double>(a.intValue);
  } else if (j.is_number_float()) {
    a.type = UiArgType::Float;
    a.floatValue = j.get<double>();
  } else if (j.is_string()) {
    a.type = UiArgType::String;
    a.stringValue = j.get<std::string>();
  } else if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) {
    a.type = UiArgType::Object;
    JsonCodec<Handle<GameObject>>::Read(a.objectValue, j["object"], ctx, path + "/object");
  } else {
    out.given = false;
    ctx.Error(path, "expected a number, true or false, a string or {\"object\": \"path\"}, got " + JsonTypeName(j));
  }
}

void UiActionBinding::CheckAction(UiArgType eventType, LoadContext& ctx, const std::string& path) const {
  const std::string actionPath = path + "/action", argPath = path + "/arg";
  if (action.empty()) {
    if (arg.given) ctx.Error(argPath, "an argument without an action");
    return;
  }
  const UiActionInfo* info = UiActions::Find(action);
  if (!info) {
    ctx.Error(actionPath, "unknown action \"" + action + "\"");
    return;
  }
  if (arg.given) {
    const UiArgType given = arg.value.type;
    // Whole numbers widen to Float, but 2.5 for an Int action is an error.
    const bool fits = given == info->arg || (info->arg == UiArgType::Float && given == UiArgType::Int);
    if (info->arg == UiArgType::None)
      ctx.Error(argPath, "the action " + action + " takes no argument");
    else if (!fits)
      ctx.Error(argPath, "the action " + action + " takes " + UiArgTypeName(info->arg) + ", got " +
                             UiArgTypeName(given));
  } else if (info->arg != UiArgType::None && info->arg != eventType) {
    ctx.Error(argPath, "the action " + action + " takes " + UiArgTypeName(info->arg) + ": give it an \"arg\"");
  }
}

void UiActionBinding::RunAction(GameObject& control, const UiActionArg* eventValue) const {
  if (action.empty()) return;
  const UiActionInfo* info = UiActions::Find(action);
  if (!info) {
    Debug::Log("Interface: no action named \"" + action + "\"");
    return;
  }
  if (arg.given) {
    UiActionArg a = arg.value;
    // Read has already filled floatValue for whole numbers, so relabelling this copy is the whole
    // conversion.
    if (info->arg == UiArgType::Float) a.type = UiArgType::Float;
    info->run(control, a);
  } else if (eventValue && eventValue->type == info->arg) {
    info->run(control, *eventValue);
  } else {
    // Neither source fits, so the action gets an empty argument: type None, zeros, false and an
    // empty string.
    info->run(control, UiActionArg{});
  }
}

}  // namespace bf
