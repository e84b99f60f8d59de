#pragma once
// A text label of the interface, drawn with SDL2_ttf glyphs from a shared atlas.
//
// fontSize is in canvas units; the glyphs are rasterised at the canvas's scale, so a label is
// sharp on every screen. With bestFit the size shrinks (down to minSize) until the wrapped text
// fits the label's rectangle. Like every graphic, a label takes the pointer (a caption passes a
// press on to its button); a label over the battlefield sets raycastTarget false to let taps by.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace bf {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class FontFace;
struct TextLine;

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  std::string text;
  std::string font = "DejaVuSans";
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 300;  // best fit never grows past fontSize either
  float lineSpacing = 1.0f;

  // The size of the text in canvas units when laid out at fontSize without a width limit
  // (0 × 0 when the font cannot be found).
  Vector2 PreferredSize() const;
  // The lines as drawn in the last layout (after wrapping and best fit), for tests and tools.
  std::vector<std::string> LinesForWidth(float widthUnits) const;
  // The font size in canvas units that the last draw used (best fit may shrink it).
  float resolvedFontSize() const { return resolvedSize_; }

  void Populate(const GraphicDrawContext& ctx, UiDrawList& out) override;

 private:
  // The wrapped lines for a box, kept while nothing that shapes them changes.
  struct Shaped;
  const Shaped* shape(float scale, float boxW, float boxH);
  FontFace* face(int pixelSize) const;
  mutable bool reportedMissingFont_ = false;
  float resolvedSize_ = 0;
  std::unique_ptr<Shaped> shaped_;
};

}  // namespace bf
