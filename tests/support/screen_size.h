#pragma once
// A screen size as the parameter of a layout suite, printed "1080x1920".
#include <ostream>

namespace bftest {

struct ScreenSize {
  int width, height;
};
inline void PrintTo(const ScreenSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }

}  // namespace bftest
