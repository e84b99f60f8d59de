// The driver's own commands: state, wait, waitFor, prefs and quit.
#include <optional>

#include "app/driver/session.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace bf::driver {
namespace {

Json StateReply() { return CurrentState(); }

Json Prefs(const Json& command, Session&) {
  const bool get = command.contains("get"), set = command.contains("set");
  // Equal flags mean both or neither was given, and both cases are refused.
  if (get == set) throw CommandError("prefs takes either \"get\" (a key) or \"set\" (an object of key → integer)");
  if (get) {
    const std::string key = RequireString(command, "get");
    SettingsStore& store = *PlayerPrefs::Current();
    const bool present = store.HasKey(key);
    const std::optional<int32_t> value = store.Find(key);
    // A row whose value is no 32-bit number is there but has no value the game can use: it is
    // not passed off as 0.
    if (present && !value)
      return Json{{"value", nullptr}, {"present", true}, {"unreadable", true}};
    // A key that was never saved reads as value 0 with "present" false, which sets it apart from a
    // saved 0.
    return Json{{"value", value.value_or(0)}, {"present", present}};
  }
  const Json& values = command["set"];
  if (!values.is_object()) throw CommandError("\"set\" must be an object of key → integer, such as {\"Coins\":100}");
  // Every value is checked before any is written, so a bad one leaves the saved settings as they were.
  std::vector<std::pair<std::string, int32_t>> checked;
  for (const auto& [key, value] : values.items()) {
    if (key.empty()) throw CommandError("a saved-setting key must not be empty");
    checked.emplace_back(key, RequireInt32(value, "the value of \"" + key + "\""));
  }
  // Reached only when the whole object passed, and writes in the order the keys were given.
  for (const auto& [key, value] : checked) PlayerPrefs::SetInt(key, value);
  return Json::object();
}

Json Wait(const Json& command, Session& session) {
  // The state in the reply is read after the wait, so it shows the game as the last frame left it.
  session.Wait(RequireSeconds(command, "seconds"));
  return StateReply();
}

Json WaitFor(const Json& command, Session& session) {
  const std::string until = RequireString(command, "until");
  const double timeout = RequireSeconds(command, "timeout");
  const size_t colon = until.find(':');
  // Without a colon the find gives npos, and substr then takes the whole text as the name.
  // "scene:Menu" splits into "scene" and "Menu"; later colons stay in the argument.
  const std::string name = until.substr(0, colon);
  const std::string argument = colon == std::string::npos ? "" : until.substr(colon + 1);
  const ConditionFn* condition = FindCondition(name);
  // An unknown name is refused before any frame runs, rather than waited on until the timeout.
  if (!condition) {
    std::string known;
    for (const auto& n : ConditionNames()) known += (known.empty() ? "" : ", ") + n;
    throw CommandError("unknown condition \"" + until + "\" (known: " + known + ")");
  }
  // Running out of time is not an error: the reply is still "ok", with "met" false beside the
  // state, so a script has to look at "met".
  const bool met = session.WaitUntil([&] { return (*condition)(argument); }, timeout);
  Json reply = StateReply();
  reply["met"] = met;
  return reply;
}

Json Quit(const Json&, Session& session) {
  // Only marks the session as ending. The reply to this command is still written, and RunDriver
  // stops at its next test of the session.
  session.End();
  return Json::object();
}

const CommandRegistration kState("state", [](const Json&, Session&) { return StateReply(); });
const CommandRegistration kWait("wait", Wait);
const CommandRegistration kWaitFor("waitFor", WaitFor);
const CommandRegistration kPrefs("prefs", Prefs);
const CommandRegistration kQuit("quit", Quit);

const ConditionRegistration kSceneIs("scene", [](const std::string& name) {
  // An empty name could otherwise cost the script its whole timeout before it noticed the slip.
  if (name.empty()) throw CommandError("\"scene\" needs a scene name: \"scene:Menu\"");
  // The comparison is exact, including case: "scene:menu" does not match a scene named "Menu".
  return Engine::current().activeScene().name() == name;
});

}  // namespace
}  // namespace bf::driver
