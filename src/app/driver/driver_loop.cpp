#include "app/driver/driver_loop.h"

#include <string>

namespace bf::driver {
namespace {

Json Failure(const std::string& what) { return Json{{"ok", false}, {"error", what}}; }

bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

Json Answer(const std::string& line, Session& session) {
  Json command;
  try {
    command = Json::parse(line);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." → from "at line" on.
    if (auto at = what.find("at line"); at != std::string::npos) what = what.substr(at);
    return Failure("malformed JSON " + what);
  }
  if (!command.is_object()) return Failure("a command must be a JSON object such as {\"op\":\"state\"}");
  try {
    const std::string op = RequireString(command, "op");
    const CommandFn* fn = FindCommand(op);
    if (!fn) {
      std::string known;
      for (const auto& name : CommandNames()) known += (known.empty() ? "" : ", ") + name;
      return Failure("unknown op \"" + op + "\" (known: " + known + ")");
    }
    Json fields = (*fn)(command, session);
    Json reply{{"ok", true}};
    if (fields.is_object())
      for (auto& [key, value] : fields.items()) reply[key] = value;
    return reply;
  } catch (const CommandError& e) {
    return Failure(e.what());
  } catch (const std::exception& e) {
    // A fault inside the game is answered like a bad command, so the script can report it.
    return Failure(std::string("internal error: ") + e.what());
  }
}

void WriteReply(const Json& reply, std::FILE* replies) {
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), replies);
  std::fputc('\n', replies);
  std::fflush(replies);
}

void RunDriver(Session& session, std::istream& commands, std::FILE* replies) {
  std::string line;
  while (!session.ending() && std::getline(commands, line)) {
    if (Blank(line)) continue;
    WriteReply(Answer(line, session), replies);
  }
}

}  // namespace bf::driver
