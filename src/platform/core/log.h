#pragma once
// The debug log: plain lines, no levels. Lines go to standard error and are kept for inspection.
#include <string>
#include <string_view>
#include <vector>

namespace bf {

class Debug {
 public:
  static void Log(std::string_view line);
  // The most recent lines (at most a few thousand), oldest first.
  static std::vector<std::string> RecentLines();
  static void ClearRecent();
  // Headless tools keep standard error quiet unless asked; the lines are still recorded.
  static void SetEcho(bool echo);
};

}  // namespace bf
