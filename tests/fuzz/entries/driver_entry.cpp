#include <algorithm>

#include "app/driver/driver_loop.h"
#include "fuzz_entries.h"
#include "live_game.h"

namespace bf::fuzz {

namespace {

// An input is a short script: more lines than this add little but time.
constexpr int kMaxLines = 24;
// Waits are shortened to this many seconds: the driver allows a day of game time, which a
// fuzzer would spend running frames instead of trying inputs.
constexpr double kMaxSeconds = 0.1;

// The line as the dispatcher will see it: shortened waits, and no screenshots, whose files would
// land in the fuzzer's working folder (where they may go is the driver's own rule, tested apart).
// An empty result means the line is skipped.
std::string Tame(const std::string& line) {
  // Deeply nested lines go to the dispatcher untouched: what it does with them is the test.
  int depth = 0, deepest = 0;
  for (char c : line) {
    if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    if (c == ']' || c == '}') --depth;
  }
  if (deepest > 64) return line;
  driver::Json command = driver::Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (command.is_discarded() || !command.is_object()) return line;  // its error is the test
  auto op = command.find("op");
  if (op != command.end() && op->is_string() && *op == "screenshot") return "";
  bool changed = false;
  for (const char* key : {"seconds", "timeout"}) {
    auto value = command.find(key);
    if (value != command.end() && value->is_number() && !(value->get<double>() <= kMaxSeconds)) {
      *value = kMaxSeconds;
      changed = true;
    }
  }
  return changed ? command.dump() : line;
}

}  // namespace

void FeedDriverLines(std::string_view input) {
  LiveGame& game = LiveGame::In("Kiv_SplashScreen");
  int lines = 0;
  size_t start = 0;
  while (start <= input.size() && lines < kMaxLines && !game.session().ending()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string line = Tame(std::string(input.substr(start, end - start)));
    start = end + 1;
    if (line.empty()) continue;
    ++lines;
    const driver::Json reply = driver::Answer(line, game.session());
    // A reply always says whether the command was carried out.
    if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) std::abort();
  }
}

}  // namespace bf::fuzz
