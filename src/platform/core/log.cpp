/*
 * Writes each line to standard error while echo is on, and appends it to one shared in-memory list
 * either way.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <deque>

namespace bf {
namespace {
constexpr size_t kKeep = 4096;
std::deque<std::string>& recent() {
  static std::deque<std::string> lines;
  return lines;
}
bool echo = true;
}  // namespace

void Debug::Log(std::string_view line) {
  if (echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  auto& r = recent();
  r.emplace_back(line);
  // Trimming after the append leaves at most 4096 lines: the 4097th pushes out the first.
  if (r.size() > kKeep) r.pop_front();
}

std::vector<std::string> Debug::RecentLines() { return {recent().begin(), recent().end()}; }
void Debug::ClearRecent() { recent().clear(); }
void Debug::SetEcho(bool e) { echo = e; }

}  // namespace bf
