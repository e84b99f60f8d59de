#pragma once
// A picture (or a plain colour) filling its element. Sliced pictures keep their borders at
// their own size while the middle stretches; filled ones show only fillAmount of themselves,
// from one side (horizontal, vertical) or as a sweep around the centre (radial).
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace bf {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool fillCenter = true;  // sliced: draw the middle
  bool preserveAspect = false;

  void Populate(const GraphicDrawContext& ctx, UiDrawList& out) override;

 private:
  void populateSimple(const GraphicDrawContext& ctx, UiDrawList& out, const Rect& rect);
  void populateSliced(const GraphicDrawContext& ctx, UiDrawList& out);
  void populateFilled(const GraphicDrawContext& ctx, UiDrawList& out, const Rect& rect);
  std::shared_ptr<const UiTexture> radialTexture();

  // The last radial mask, remade when the fill or the picture changes.
  std::shared_ptr<UiTexture> radial_;
  int radialKey_ = -1;
  const void* radialSource_ = nullptr;
  int radialOrigin_ = -1;
  bool radialClockwise_ = true;
};

}  // namespace bf
