/*
 * Scans JSON text ahead of the parser to limit nesting and number size, and turns a byte offset
 * into a readable position.
 */
#include "platform/assets/json_text.h"

#include <cmath>
#include <cstdlib>

namespace bf {

// Columns count bytes, not characters. An offset past the end gives the position just after the
// last byte.
std::string LineColumn(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

namespace {

bool NumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// A number that the library would read as a double which overflows: only an exponent or
// more than 308 digits can get there, so the others are not converted at all.
bool Overflows(std::string_view token) {
  if (token.find_first_of("eE") == std::string_view::npos && token.size() < 309) return false;
  // strtod needs a terminated string, which a view into the text is not.
  const std::string copy(token);
  return std::isinf(std::strtod(copy.c_str(), nullptr));
}

}  // namespace

void CheckJsonLimits(std::string_view text, int maxDepth) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Skips the string so brackets and digits inside it do not count; a backslash takes the next
      // character along, so \" does not end it.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth)
        throw JsonTextError("nested deeper than " + std::to_string(maxDepth) + " levels", i);
    } else if (c == '}' || c == ']') {
      // A stray closer leaves depth at 0, so it cannot earn extra levels for later openers.
      if (depth > 0) --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i;
      while (end < text.size() && NumberCharacter(text[end])) ++end;
      const std::string_view token = text.substr(i, end - i);
      if (Overflows(token)) {
        const std::string shown = token.size() > 24 ? std::string(token.substr(0, 24)) + "..." : std::string(token);
        throw JsonTextError("the number " + shown + " is beyond the range of a double", i);
      }
      // The loop's own ++i then lands on end.
      i = end - 1;
    }
  }
}

}  // namespace bf
