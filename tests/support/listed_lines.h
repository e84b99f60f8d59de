#pragma once
// Error lines as a failed expectation prints them: one to a line, indented.
#include <string>
#include <vector>

namespace bftest {

inline std::string ListedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

}  // namespace bftest
