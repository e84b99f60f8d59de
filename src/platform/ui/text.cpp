/*
 * Lays out a label and draws it as one textured quad per visible glyph. Populate gets wrapped
 * lines from shape, which works in pixels at the canvas's resting scale and reuses its last result
 * while its inputs are unchanged, then maps those pixels to the screen. PreferredSize and
 * LinesForWidth measure at scale 1 and leave that stored layout alone. The registration at the end
 * lists the fields read from files and rejects sizes the layout cannot use.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/ui/font_face.h"
#include "platform/ui/text_layout.h"

namespace bf {
namespace {

// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) placement.
Vector2 alignmentOf(TextAlignment a) {
  // Relies on the enumerators being in rows of three: MiddleRight is 5, so 5 % 3 = 2 gives 1
  // across and 5 / 3 = 1 gives 0.5 down.
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

int pixelsFor(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

}  // namespace

Text::Text() { color = {0, 0, 0, 1}; }

// Layout asks for a face again and again, so the flag limits a missing font to one log line per
// label. It is mutable because the measuring methods are const.
FontFace* Text::face(int pixelSize) const {
  std::string why;
  FontFace* f = FontFace::Get(font, pixelSize, &why);
  if (!f && !reportedMissingFont_) {
    reportedMissingFont_ = true;
    Debug::Log("Text \"" + gameObject().name + "\": " + why);
  }
  return f;
}

// The 0 passed to WrapText turns wrapping off, so only "\n" breaks lines. Empty text still counts
// as one line and has a height.
Vector2 Text::PreferredSize() const {
  FontFace* f = face(pixelsFor(fontSize, 1));
  if (!f) return {0, 0};
  const auto lines = WrapText(*f, DecodeUtf8(text), 0);
  int width = 0;
  for (const auto& l : lines) width = std::max(width, l.width);
  const float height = static_cast<float>(f->lineHeight()) * lineSpacing * static_cast<float>(lines.size());
  return {static_cast<float>(width), height};
}

// Wraps afresh at fontSize, without best fit.
std::vector<std::string> Text::LinesForWidth(float widthUnits) const {
  std::vector<std::string> out;
  FontFace* f = face(pixelsFor(fontSize, 1));
  if (!f) return out;
  for (const auto& l : WrapText(*f, DecodeUtf8(text), wrap ? static_cast<int>(std::floor(widthUnits)) : 0))
    out.push_back(EncodeUtf8(l.text));
  return out;
}

// The inputs of one layout beside its outcome. Anything new that affects the lines must be added
// here, in sameAs and in the copying in shape, or a stale layout is drawn.
struct Text::Shaped {
  // What the lines depend on.
  std::string text, font;
  float fontSize = 0, minSize = 0, maxSize = 0, lineSpacing = 0, scale = 0, boxW = 0, boxH = 0;
  bool wrap = false, bestFit = false;
  // The result.
  FontFace* face = nullptr;
  std::vector<TextLine> lines;
  float size = 0;

  bool sameAs(const Text& t, float s, float w, float h) const {
    return text == t.text && font == t.font && fontSize == t.fontSize && minSize == t.minSize && maxSize == t.maxSize &&
           lineSpacing == t.lineSpacing && scale == s && boxW == w && boxH == h && wrap == t.wrap && bestFit == t.bestFit;
  }
};

// Defined here because unique_ptr needs the complete Shaped to delete it, and the header only
// declares that type.
Text::~Text() = default;

const Text::Shaped* Text::shape(float scale, float boxW, float boxH) {
  if (shaped_ && shaped_->sameAs(*this, scale, boxW, boxH)) return shaped_->face ? shaped_.get() : nullptr;
  auto next = std::make_unique<Shaped>();
  Shaped& sh = *next;
  sh.text = text, sh.font = font, sh.fontSize = fontSize, sh.minSize = minSize, sh.maxSize = maxSize;
  sh.lineSpacing = lineSpacing, sh.scale = scale, sh.boxW = boxW, sh.boxH = boxH, sh.wrap = wrap, sh.bestFit = bestFit;
  // Stored before the font is looked up: an early return leaves face null, so the failure is
  // remembered too and not retried until an input changes. sh stays valid, since only the pointer
  // moved.
  shaped_ = std::move(next);

  const std::u32string chars = DecodeUtf8(text);
  const int wrapWidth = wrap ? static_cast<int>(std::floor(boxW)) : 0;
  float size = fontSize;
  FontFace* f = face(pixelsFor(size, scale));
  if (!f) return nullptr;
  auto lines = WrapText(*f, chars, wrapWidth);
  // A size that has to cut a word in two does not fit: a smaller one that keeps "LOCKED" whole reads better.
  auto fits = [&](FontFace& ff, const std::vector<TextLine>& ls) {
    int widest = 0;
    for (const auto& l : ls) {
      if (l.endsMidWord) return false;
      widest = std::max(widest, l.width);
    }
    const float h = static_cast<float>(ff.lineHeight()) * lineSpacing * static_cast<float>(ls.size());
    return h <= boxH + 0.5f && static_cast<float>(widest) <= boxW + 0.5f;
  };
  if (bestFit && !fits(*f, lines)) {
    // The largest whole pixel size between minSize and fontSize at which the text fits.
    int lo = pixelsFor(std::min(minSize, std::min(fontSize, maxSize)), scale);
    // With fontSize 36, minSize 10, maxSize 300 and scale 1, the search runs from 10 to 35, as 36
    // has just failed.
    int hi = pixelsFor(std::min(fontSize, maxSize), scale) - 1;
    // If no size fits, this one is used and the text overflows its box.
    int best = lo;
    // Halving the range assumes that when a size fits, the smaller ones do too. Each probe wraps
    // anew because line breaks change with the size.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      FontFace* candidate = face(mid);
      if (!candidate) return nullptr;
      if (fits(*candidate, WrapText(*candidate, chars, wrapWidth))) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // The last size probed need not be the best one, so face and lines are fetched again.
    f = face(best);
    if (!f) return nullptr;
    lines = WrapText(*f, chars, wrapWidth);
    // Back to canvas units: 20 pixels at scale 2 is a size of 10.
    size = static_cast<float>(best) / scale;
  }
  sh.face = f;
  sh.lines = std::move(lines);
  sh.size = size;
  return &sh;
}

void Text::Populate(const GraphicDrawContext& ctx, UiDrawList& out) {
  if (text.empty()) return;
  // scale is a divisor below, so zero or less is replaced by 1.
  const float scale = ctx.rasterScale > 0 ? ctx.rasterScale : 1.0f;
  // Lay out at the canvas's resting scale; an animated scale only stretches the quads.
  const float boxW = ctx.localRect.width * scale, boxH = ctx.localRect.height * scale;
  const Shaped* sh = shape(scale, boxW, boxH);
  if (!sh) return;
  FontFace* f = sh->face;
  const auto& lines = sh->lines;
  resolvedSize_ = sh->size;

  const Vector2 align = alignmentOf(alignment);
  const float lineStep = static_cast<float>(f->lineHeight()) * lineSpacing;
  const float textH = lineStep * static_cast<float>(lines.size());
  // From resting pixels (y down from the box's top) to the screen.
  const Vector2 k{ctx.pixelsPerUnit.x / scale, ctx.pixelsPerUnit.y / scale};
  const float left = ctx.pixelRect.x, top = ctx.pixelRect.y + ctx.pixelRect.height;
  // Negative when the text is taller than the box: 100 high with 120 of text, centred, starts at
  // -10 and spills equally at both ends.
  const float firstTop = (boxH - textH) * align.y;
  const Color c = drawColor();
  for (size_t li = 0; li < lines.size(); ++li) {
    const TextLine& line = lines[li];
    float penX = (boxW - static_cast<float>(line.width)) * align.x;
    const float lineTop = firstTop + lineStep * static_cast<float>(li);
    char32_t previous = 0;
    for (char32_t ch : line.text) {
      // Kerning then advance, restarted on each line, just as MeasureLine adds them up; otherwise
      // line.width would not match what is drawn and alignment would drift.
      penX += static_cast<float>(f->Kerning(previous, ch));
      previous = ch;
      const Glyph& g = f->GetGlyph(ch);
      if (g.visible) {
        const auto& page = f->page(g.page);
        // Only the drawn position is rounded to a whole resting pixel; penX keeps its fraction, so
        // rounding errors do not add up along the line.
        const float gx = std::round(penX) + static_cast<float>(g.offsetX);
        const float gy = std::round(lineTop) + static_cast<float>(g.offsetY);
        // Screen y runs up, so the rectangle starts at the glyph's bottom edge: top 500, gy 10,
        // height 20 and k.y 1 give y 470.
        const Rect r{left + gx * k.x, top - (gy + static_cast<float>(g.height)) * k.y, static_cast<float>(g.width) * k.x,
                     static_cast<float>(g.height) * k.y};
        const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
        const Vector4 uv{static_cast<float>(g.atlasX) / pw, static_cast<float>(g.atlasY) / ph,
                         static_cast<float>(g.atlasX + g.width) / pw, static_cast<float>(g.atlasY + g.height) / ph};
        AppendQuad(out, r, uv, c, page, ctx.clip);
      }
      // Outside the test, so a glyph with nothing to draw still moves the pen.
      penX += static_cast<float>(g.advance);
    }
  }
}

}  // namespace bf

BF_ENUM_NAMES(bf::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");

BF_COMPONENT_NAMED(bf::Text, Text, "Text") {
  t.inherits<bf::Graphic>()
      .field("text", &bf::Text::text)
      .field("font", &bf::Text::font)
      .field("fontSize", &bf::Text::fontSize)
      .field("alignment", &bf::Text::alignment)
      .field("wrap", &bf::Text::wrap)
      .field("bestFit", &bf::Text::bestFit)
      .field("minSize", &bf::Text::minSize)
      .field("maxSize", &bf::Text::maxSize)
      .field("lineSpacing", &bf::Text::lineSpacing)
      .check([](const bf::Text& x, bf::LoadContext& ctx, const std::string& path) {
        if (!bf::FontFace::IsSafeFontName(x.font))
          ctx.Error(path + "/font", "\"" + x.font + "\" is not a font name (a file name without folders, like DejaVuSans)");
        if (x.fontSize <= 0) ctx.Error(path + "/fontSize", "must be above 0");
        // minSize matters only to best fit, so it is not checked otherwise.
        if (x.bestFit && x.minSize <= 0) ctx.Error(path + "/minSize", "must be above 0");
        if (x.lineSpacing <= 0) ctx.Error(path + "/lineSpacing", "must be above 0");
      });
}
