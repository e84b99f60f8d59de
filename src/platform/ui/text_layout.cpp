/*
 * Converts between UTF-8 and code points and breaks text into measured lines. WrapText splits at
 * "\n" and hands each paragraph to wrapParagraph when there is a width limit; both measure with
 * MeasureLine, so a line's stored width includes kerning. The result has at least one line, even
 * for empty text.
 */
#include "platform/ui/text_layout.h"

namespace bf {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b >> 5) == 0x6) {
      extra = 1, c = b & 0x1F;
    } else if ((b >> 4) == 0xE) {
      extra = 2, c = b & 0x0F;
    } else if ((b >> 3) == 0x1E) {
      extra = 3, c = b & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is malformed. For C3 A9, the lead byte leaves 3,
    // and (3 << 6) | 0x29 gives U+00E9.
    bool ok = i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      ok = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    // Skips only the lead byte, so the byte that broke the sequence is read on its own: C3 41
    // becomes U+FFFD and "A".
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // Six bits go in each trailing byte: U+20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

int MeasureLine(FontFace& face, std::u32string_view line) {
  int width = 0;
  char32_t previous = 0;
  for (char32_t c : line) {
    width += face.Kerning(previous, c) + face.Advance(c);
    previous = c;
  }
  return width;
}

namespace {

// Appends the words of one paragraph as lines no wider than maxWidth.
void wrapParagraph(FontFace& face, std::u32string_view para, int maxWidth, std::vector<TextLine>& out) {
  std::u32string line;
  size_t i = 0;
  const size_t linesBefore = out.size();
  // Trailing spaces go before measuring, so they do not shift centred or right-aligned lines.
  auto flush = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    out.push_back({line, MeasureLine(face, line)});
    line.clear();
  };
  while (i < para.size()) {
    size_t end = i;
    while (end < para.size() && para[end] != U' ') ++end;
    std::u32string_view word = para.substr(i, end - i);
    std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
    // Words are rejoined with one space, so runs of spaces shrink to one and leading ones vanish.
    // An empty word comes only from leading spaces.
    if (MeasureLine(face, candidate) <= maxWidth || (line.empty() && word.empty())) {
      line = std::move(candidate);
    } else if (!line.empty()) {
      flush();
      continue;  // the word starts the next line
    } else {
      // A word wider than the whole line: as many characters as fit, at least one.
      size_t fit = 1;
      while (fit < word.size() && MeasureLine(face, word.substr(0, fit + 1)) <= maxWidth) ++fit;
      // Taking at least one character keeps i moving even in a box narrower than a glyph. With
      // 10-pixel letters and a width of 40, "LOCKED" gives "LOCK", marked as cut, then "ED".
      line = std::u32string(word.substr(0, fit));
      flush();
      if (fit < word.size()) out.back().endsMidWord = true;
      i += fit;
      continue;
    }
    i = end;
    while (i < para.size() && para[i] == U' ') ++i;
  }
  if (!line.empty() || out.size() == linesBefore) flush();  // an empty paragraph is an empty line
}

}  // namespace

std::vector<TextLine> WrapText(FontFace& face, std::u32string_view text, int maxWidth) {
  std::vector<TextLine> out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find(U'\n', start);
    std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
    if (maxWidth > 0) {
      wrapParagraph(face, para, maxWidth, out);
    } else {
      // Without a limit the paragraph is kept as it is, spaces included.
      out.push_back({std::u32string(para), MeasureLine(face, para)});
    }
    if (nl == std::u32string_view::npos) break;
    // Text ending in "\n" goes round once more and yields a last empty line.
    start = nl + 1;
  }
  return out;
}

}  // namespace bf
