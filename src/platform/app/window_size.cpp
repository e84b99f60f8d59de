/*
 * Parses a window size by splitting the text at its first x and checking both sides alike. The
 * result is written only when both are valid, so a refused value leaves out untouched.
 */
#include "platform/app/window_size.h"

#include <cctype>

namespace bf {
namespace {

constexpr int kMinimum = 16, kMaximum = 16384;

bool ParseSide(const std::string& digits, int& out) {
  // Five digits reach 99999 at most, so value cannot overflow an int.
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return value >= kMinimum && value <= kMaximum;
}

}  // namespace

bool ParseWindowSize(const std::string& text, WindowSize& out, std::string* error) {
  // A second x, as in "10x20x30", ends up in the height and fails its digit check.
  const size_t x = text.find_first_of("xX");
  WindowSize size;
  if (x == std::string::npos || !ParseSide(text.substr(0, x), size.width) || !ParseSide(text.substr(x + 1), size.height)) {
    if (error)
      *error = "--size \"" + text + "\" is not WIDTHxHEIGHT in pixels (each from " + std::to_string(kMinimum) + " to " +
               std::to_string(kMaximum) + "), for example 1080x1920";
    return false;
  }
  out = size;
  return true;
}

}  // namespace bf
