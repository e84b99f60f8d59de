#pragma once
// The automation driver: the game under JSON commands, one per line on standard input, one reply
// per line on standard output. Commands, state fields and wait conditions are registered from
// the files of the features they belong to, so the driver itself never changes for them:
//
//   static const bf::driver::CommandRegistration kButtons("buttons",
//       [](const bf::driver::Json& command, bf::driver::Session& session) -> bf::driver::Json {
//         return {{"buttons", ...}};
//       });
//   static const bf::driver::StateFieldRegistration kBattleStarted("battleStarted", [] { return bf::driver::Json(...); });
//   static const bf::driver::ConditionRegistration kBattleOver("battleOver", [](const std::string&) { return ...; });
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf::driver {

// Replies keep their fields in the order they were written: "ok" first.
using Json = nlohmann::ordered_json;

class Session;

// A command that cannot be carried out as given (a missing or wrong-typed argument, an unknown
// name). Its message becomes the reply's "error"; the game goes on.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Carries out one command and returns the reply's fields besides "ok" (an object, or null for
// none). Throws CommandError for a bad command.
using CommandFn = std::function<Json(const Json& command, Session& session)>;
// The value of one field of the state reply at this moment; null when the scene lacks it.
using StateFieldFn = std::function<Json()>;
// Whether a wait condition holds now. `argument` is what follows the first ':' of the "until"
// text ("Menu" for "scene:Menu"), empty when there is none. Throws CommandError when the
// argument makes no sense; it is asked once before any frame runs.
using ConditionFn = std::function<bool(const std::string& argument)>;

// A later registration under the same name replaces an earlier one.
void RegisterCommand(const std::string& op, CommandFn fn);
void RegisterStateField(const std::string& name, StateFieldFn fn);
void RegisterCondition(const std::string& name, ConditionFn fn);

const CommandFn* FindCommand(const std::string& op);
const ConditionFn* FindCondition(const std::string& name);
std::vector<std::string> CommandNames();
std::vector<std::string> ConditionNames();

// Every field of the state reply, in the order of the driver's table (fields it does not list
// follow in the order they were registered); a field that nothing provides is null.
Json CurrentState();

struct CommandRegistration {
  CommandRegistration(const std::string& op, CommandFn fn) { RegisterCommand(op, std::move(fn)); }
};
struct StateFieldRegistration {
  StateFieldRegistration(const std::string& name, StateFieldFn fn) { RegisterStateField(name, std::move(fn)); }
};
struct ConditionRegistration {
  ConditionRegistration(const std::string& name, ConditionFn fn) { RegisterCondition(name, std::move(fn)); }
};

// Arguments of a command, checked: each throws CommandError naming the argument when it is
// missing or of the wrong type.
const Json& RequireArgument(const Json& command, const std::string& name);
std::string RequireString(const Json& command, const std::string& name);
double RequireNumber(const Json& command, const std::string& name);
// A number of seconds from 0 to kMaxWaitSeconds.
double RequireSeconds(const Json& command, const std::string& name);
// A whole number that fits in 32 bits; `what` names it in the error ("\"Coins\"").
int32_t RequireInt32(const Json& value, const std::string& what);

// Waits are capped at a day of game time, so a typing slip cannot hang the driver for years.
constexpr double kMaxWaitSeconds = 86400.0;

}  // namespace bf::driver
