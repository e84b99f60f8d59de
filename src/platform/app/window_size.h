#pragma once
// The "--size WxH" value of the command line: portrait (1080x1920) or landscape (1920x1080).
#include <string>

namespace bf {

struct WindowSize {
  int width = 0, height = 0;
};

// False, with a message that quotes the value, when it is not two whole numbers from 16 to
// 16384 joined by an x.
bool ParseWindowSize(const std::string& text, WindowSize& out, std::string* error);

}  // namespace bf
