#pragma once
// Names for the cases of parameterised suites. A case's name may hold only letters, digits and
// underscores, and must come out the same in every build so that a filter picks the same tests.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace bftest {

// "unknown type" → "UnknownType": each word starts with a capital, everything else is dropped.
inline std::string TestName(std::string_view words) {
  std::string name;
  bool wordStarts = true;
  for (const char ch : words) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c)) {
      wordStarts = true;
      continue;
    }
    name += wordStarts ? static_cast<char>(std::toupper(c)) : ch;
    wordStarts = false;
  }
  return name;
}

// A number as part of a name: 1.99 → "1_99", -5 → "Minus5".
inline std::string NumberName(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value < 0 ? -value : value);
  std::string name = value < 0 ? "Minus" : "";
  for (const char* c = text; *c; ++c) name += *c == '.' ? '_' : *c;
  return name;
}

}  // namespace bftest
