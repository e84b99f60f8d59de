/*
 * Keeps three tables from a name to a function (commands, state fields, conditions), builds the
 * state reply from the second and checks the arguments of commands. Registering a known name
 * replaces its function, and looking up an unknown one gives nullptr. The Require functions build
 * on each other and report a missing or bad value by throwing CommandError, so a value they return
 * has passed its check.
 */
#include <algorithm>
#include <climits>

#include "app/driver/driver.h"

namespace bf::driver {
namespace {

// A pointer from Find points into entries: registering a new name may move the vector's storage
// and leave that pointer dangling.
template <class Fn>
struct Named {
  std::vector<std::pair<std::string, Fn>> entries;  // registration order
  void Set(const std::string& name, Fn fn) {
    for (auto& [n, f] : entries)
      if (n == name) {
        f = std::move(fn);
        return;
      }
    entries.emplace_back(name, std::move(fn));
  }
  const Fn* Find(const std::string& name) const {
    for (auto& [n, f] : entries)
      if (n == name) return &f;
    return nullptr;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& entry : entries) out.push_back(entry.first);
    // Only the copy is sorted; entries must keep registration order, because CurrentState walks
    // it.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The table is created on first use, so registration objects in other files can fill it during
// static initialisation, whichever file comes first.
Named<CommandFn>& Commands() {
  static Named<CommandFn> commands;
  return commands;
}
Named<StateFieldFn>& StateFields() {
  static Named<StateFieldFn> fields;
  return fields;
}
Named<ConditionFn>& Conditions() {
  static Named<ConditionFn> conditions;
  return conditions;
}

// The state reply's fields, in the order the driver documents them.
const char* const kStateFields[] = {"scene",   "time",    "unscaledTime",  "timeScale",    "battleStarted",
                                    "battleOver", "budget", "earned",      "wallet",       "players",
                                    "enemies", "selectedTroop", "selectedHero", "dialog",  "labels"};

std::string TypeName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  return "an object";
}

}  // namespace

void RegisterCommand(const std::string& op, CommandFn fn) { Commands().Set(op, std::move(fn)); }
void RegisterStateField(const std::string& name, StateFieldFn fn) { StateFields().Set(name, std::move(fn)); }
void RegisterCondition(const std::string& name, ConditionFn fn) { Conditions().Set(name, std::move(fn)); }

const CommandFn* FindCommand(const std::string& op) { return Commands().Find(op); }
const ConditionFn* FindCondition(const std::string& name) { return Conditions().Find(name); }
std::vector<std::string> CommandNames() { return Commands().Names(); }
std::vector<std::string> ConditionNames() { return Conditions().Names(); }

Json CurrentState() {
  Json state = Json::object();
  for (const char* name : kStateFields) {
    const StateFieldFn* fn = StateFields().Find(name);
    // A listed field that nobody registered still appears, as null, so these keys are present in
    // every reply.
    state[name] = fn ? (*fn)() : Json();
  }
  // Registered fields outside the list, such as "sandbox", follow in registration order.
  for (const auto& [name, fn] : StateFields().entries)
    if (!state.contains(name)) state[name] = fn();
  return state;
}

// The result refers into command, so it must not outlive it.
const Json& RequireArgument(const Json& command, const std::string& name) {
  auto it = command.find(name);
  if (it == command.end()) throw CommandError("missing \"" + name + "\"");
  return *it;
}

std::string RequireString(const Json& command, const std::string& name) {
  const Json& value = RequireArgument(command, name);
  if (!value.is_string()) throw CommandError("\"" + name + "\" must be a string, got " + TypeName(value));
  return value.get<std::string>();
}

double RequireNumber(const Json& command, const std::string& name) {
  const Json& value = RequireArgument(command, name);
  if (!value.is_number()) throw CommandError("\"" + name + "\" must be a number, got " + TypeName(value));
  return value.get<double>();
}

double RequireSeconds(const Json& command, const std::string& name) {
  const double seconds = RequireNumber(command, name);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(seconds >= 0 && seconds <= kMaxWaitSeconds))
    throw CommandError("\"" + name + "\" must be from 0 to " + std::to_string(static_cast<long>(kMaxWaitSeconds)) +
                       " seconds, got " + Json(seconds).dump());
  return seconds;
}

int32_t RequireInt32(const Json& value, const std::string& what) {
  if (value.is_number_integer()) {
    // Unsigned numbers too large for a signed 64-bit integer are out of range as well.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
      throw CommandError(what + " must be a 32-bit integer, got " + value.dump());
    // Without the unsigned check above, 18446744073709551615 would turn into -1 here and pass the
    // range test.
    const int64_t v = value.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw CommandError(what + " must be a 32-bit integer, got " + value.dump());
    return static_cast<int32_t>(v);
  }
  // 3.0 ends here as well, since JSON parsing stores it as floating point; a number is quoted as
  // it is, any other value only by its type.
  throw CommandError(what + " must be a whole number, got " + (value.is_number() ? value.dump() : TypeName(value)));
}

}  // namespace bf::driver
