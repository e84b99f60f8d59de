#pragma once
// Breaking a label's text into lines that fit its width, measured with the real font.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/font_face.h"

namespace bf {

struct TextLine {
  std::u32string text;
  int width = 0;  // pixels
  bool endsMidWord = false;  // a word too wide for the box was cut here
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Width in pixels of one line of text, kerning included.
int MeasureLine(FontFace& face, std::u32string_view line);

// Lines of text: broken at "\n" and, when maxWidth > 0, between words so that each line fits;
// a word wider than the whole width is broken between characters.
std::vector<TextLine> WrapText(FontFace& face, std::u32string_view text, int maxWidth);

}  // namespace bf
