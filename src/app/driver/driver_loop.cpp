/*
 * Runs the text side of the driver: a line is read, parsed, handed to the command registered under
 * its "op", and answered with one line of JSON. Errors in the text, the command or the game that
 * arrive as standard exceptions become replies with "ok" false, so the loop goes on after them.
 * The size limit is shared between ReadCommandLine, which cuts a long line one byte past it, and
 * Answer, which refuses it on that extra byte.
 */
#include "app/driver/driver_loop.h"

#include <string>

#include "platform/assets/json_text.h"

namespace bf::driver {
namespace {

Json Failure(const std::string& what) { return Json{{"ok", false}, {"error", what}}; }

// Counts '\r' as blank, so an empty line from a script with CRLF line ends gets no reply.
bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

Json Answer(const std::string& line, Session& session) {
  if (line.size() > json_limits::kDriverLineBytes)
    return Failure("a command line is longer than " + std::to_string(json_limits::kDriverLineBytes) +
                   " bytes; ignored");
  Json command;
  try {
    command = ParseJsonText<Json>(line, json_limits::kDriverLineDepth);
  } catch (const JsonTextError& e) {
    // The parser's offset starts at 0 and columns at 1, so offset 4 is reported as column 5.
    return Failure("malformed JSON at line 1, column " + std::to_string(e.byte + 1) + ": " + e.what());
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
    // "ok" goes in first because the reply keeps insertion order. A command that returned null
    // adds nothing to it.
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
  // An indent of -1 keeps the reply on one line, and line breaks inside strings are escaped. Text
  // that is not valid UTF-8 gets replacement characters; the default handler would throw here,
  // outside Answer's catch.
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), replies);
  std::fputc('\n', replies);
  std::fflush(replies);
}

bool ReadCommandLine(std::istream& in, std::string& line) {
  line.clear();
  // Tells a last line without a line break from the end of the input: "abc" at the very end is
  // still returned, and the next call gives false.
  bool any = false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    // One byte past the limit is kept, so the line is answered as too long; the rest is dropped.
    if (line.size() <= json_limits::kDriverLineBytes) line.push_back(static_cast<char>(c));
  }
  return any;
}

void RunDriver(Session& session, std::istream& commands, std::FILE* replies) {
  std::string line;
  // The session is asked first, so after "quit" has been answered no further line is waited for.
  while (!session.ending() && ReadCommandLine(commands, line)) {
    if (Blank(line)) continue;
    WriteReply(Answer(line, session), replies);
  }
}

}  // namespace bf::driver
