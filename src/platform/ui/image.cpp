/*
 * Turns an image into quads for the draw list. Populate chooses by type between one quad, a grid
 * of nine whose borders keep their thickness, and a partial fill. Straight fills cut the rectangle
 * and the uv by the same share, while a radial fill draws a cached copy of the picture with the
 * alpha cleared outside the sweep. Screen y grows upwards but v grows downwards, so the bottom of
 * a rectangle goes with the larger v, uv.w.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/assets/registry.h"

namespace bf {
namespace {

// The pivot as a fraction of the rectangle, from the local rectangle (pivot at the origin).
Vector2 pivotOf(const Rect& local) {
  // A local x of -50 with width 100 gives 0.5; a side of zero length falls back to the middle.
  return {local.width != 0 ? -local.x / local.width : 0.5f, local.height != 0 ? -local.y / local.height : 0.5f};
}

// Shrinks one side to the sprite's proportions and shares the spare room by the pivot. A square
// sprite in a 200 by 100 rectangle becomes 100 wide and, with pivot 0.5, moves 50 to the right.
// Sizes of zero or less return the rectangle unchanged, which avoids dividing by zero.
Rect fitAspect(const Rect& rect, const Vector2& spriteSize, const Vector2& pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float spriteAspect = spriteSize.x / spriteSize.y;
  Rect r = rect;
  if (rect.width / rect.height > spriteAspect) {
    r.width = rect.height * spriteAspect;
    r.x = rect.x + (rect.width - r.width) * pivot.x;
  } else {
    r.height = rect.width / spriteAspect;
    r.y = rect.y + (rect.height - r.height) * pivot.y;
  }
  return r;
}

}  // namespace

void Image::Populate(const GraphicDrawContext& ctx, UiDrawList& out) {
  Rect rect = ctx.pixelRect;
  // Sliced images ignore preserveAspect, since they stretch between their borders.
  if (preserveAspect && sprite && (type == ImageType::Simple || type == ImageType::Filled))
    rect = fitAspect(rect, sprite->size, pivotOf(ctx.localRect));
  switch (type) {
    case ImageType::Simple: populateSimple(ctx, out, rect); break;
    case ImageType::Sliced: populateSliced(ctx, out); break;
    case ImageType::Filled: populateFilled(ctx, out, rect); break;
  }
}

void Image::populateSimple(const GraphicDrawContext& ctx, UiDrawList& out, const Rect& rect) {
  // Without a sprite the texture is null and the quad carries only the draw colour.
  AppendQuad(out, rect, sprite ? sprite->uv : Vector4(0, 0, 1, 1), drawColor(), sprite ? sprite->texture : nullptr,
             ctx.clip);
}

void Image::populateSliced(const GraphicDrawContext& ctx, UiDrawList& out) {
  const Rect& r = ctx.pixelRect;
  // Without a border there is nothing to slice, and a sprite size of zero could not be divided by
  // below.
  if (!sprite || !sprite->texture || sprite->border == Vector4(0, 0, 0, 0) || sprite->size.x <= 0 || sprite->size.y <= 0) {
    populateSimple(ctx, out, r);
    return;
  }
  const Sprite& s = *sprite.sprite;
  // Borders are drawn one canvas unit per picture pixel, shrunk together when the element is
  // too small to hold them.
  float left = s.border.x * ctx.pixelsPerUnit.x, right = s.border.z * ctx.pixelsPerUnit.x;
  float bottom = s.border.y * ctx.pixelsPerUnit.y, top = s.border.w * ctx.pixelsPerUnit.y;
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each; the middle column then
    // has no width and AppendQuad drops it.
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  const float du = s.uv.z - s.uv.x, dv = s.uv.w - s.uv.y;
  // Cut positions in the texture come from the unscaled border: 16 pixels of a 64-pixel sprite are
  // a quarter of its uv span, even when the drawn border was shrunk.
  const float us[4] = {s.uv.x, s.uv.x + du * s.border.x / s.size.x, s.uv.z - du * s.border.z / s.size.x, s.uv.z};
  // v grows downwards: the bottom row of quads takes the bottom of the picture.
  const float vs[4] = {s.uv.w, s.uv.w - dv * s.border.y / s.size.y, s.uv.y + dv * s.border.w / s.size.y, s.uv.y};
  const Color c = drawColor();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      const Rect q{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // vs runs from the bottom of the picture up, so the upper edge of the quad, vs[row + 1], is
      // passed first as the smaller v.
      AppendQuad(out, q, {us[col], vs[row + 1], us[col + 1], vs[row]}, c, s.texture, ctx.clip);
    }
}

void Image::populateFilled(const GraphicDrawContext& ctx, UiDrawList& out, const Rect& rect) {
  // Code may set fillAmount outside the range checked at loading, so it is clamped here as well.
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  Vector4 uv = sprite ? sprite->uv : Vector4(0, 0, 1, 1);
  Rect r = rect;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float w = rect.width * fill;
      const float du = (uv.z - uv.x) * fill;
      // Origin 1 fills from the right: a fill of 0.25 on a width of 200 draws the last 50 units
      // with the last quarter of the uv.
      if (fillOrigin == 1) {
        r.x = rect.x + rect.width - w;
        uv.x = uv.z - du;
      } else {
        uv.z = uv.x + du;
      }
      r.width = w;
      break;
    }
    case FillMethod::Vertical: {
      const float h = rect.height * fill;
      const float dv = (uv.w - uv.y) * fill;
      if (fillOrigin == 1) {  // from the top: the top rows of the picture
        r.y = rect.y + rect.height - h;
        uv.w = uv.y + dv;
      } else {
        // Filling from the bottom keeps uv.w and raises uv.y, so the lowest rows of the picture
        // show.
        uv.y = uv.w - dv;
      }
      r.height = h;
      break;
    }
    case FillMethod::Radial360: {
      // A complete sweep hides nothing, so it leaves the switch and is drawn as an ordinary quad
      // without building a masked copy.
      if (fill >= 1 || (sprite && sprite->texture && sprite->texture->renderTargetId >= 0)) break;
      // The masked copy holds just the sprite's own part of its texture, so it is drawn with the
      // full uv range.
      AppendQuad(out, r, {0, 0, 1, 1}, drawColor(), radialTexture(), ctx.clip);
      return;
    }
  }
  AppendQuad(out, r, uv, drawColor(), sprite ? sprite->texture : nullptr, ctx.clip);
}

// The picture (or a white square) with the part outside the sweep made transparent.
std::shared_ptr<const UiTexture> Image::radialTexture() {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  // The fill is compared in steps of 1/1024: 0.5 and 0.5001 both give 512, so such a small change
  // reuses the texture instead of rebuilding it pixel by pixel.
  const int key = static_cast<int>(std::lround(fill * 1024.0f));
  const UiTexture* src = sprite && sprite->texture && !sprite->texture->rgba.empty() ? sprite->texture.get() : nullptr;
  // With no readable pixels the image's own address marks the source, so changing to or from a
  // real picture causes a rebuild.
  const void* sourceId = src ? static_cast<const void*>(src) : static_cast<const void*>(this);
  if (radial_ && key == radialKey_ && sourceId == radialSource_ && fillOrigin == radialOrigin_ &&
      fillClockwise == radialClockwise_)
    return radial_;

  // The size of the white square used when there is no picture to copy.
  int x0 = 0, y0 = 0, w = 64, h = 64;
  if (src) {
    const Vector4 uv = sprite->uv;
    // Turns the sprite's uv into a pixel block: uv.x 0.25 in a texture 256 wide starts at column
    // 64. Width and height are at least 1, so the copy is never empty.
    x0 = static_cast<int>(std::floor(uv.x * static_cast<float>(src->width)));
    y0 = static_cast<int>(std::floor(uv.y * static_cast<float>(src->height)));
    w = std::max(1, static_cast<int>(std::lround((uv.z - uv.x) * static_cast<float>(src->width))));
    h = std::max(1, static_cast<int>(std::lround((uv.w - uv.y) * static_cast<float>(src->height))));
  }
  auto tex = std::make_shared<UiTexture>();
  tex->width = w;
  tex->height = h;
  tex->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  // The start angles for origins 0 to 3 are bottom, right, top and left.
  const float start[4] = {-std::numbers::pi_v<float> / 2, 0, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>};
  const float startAngle = start[std::clamp(fillOrigin, 0, 3)];
  const float twoPi = 2 * std::numbers::pi_v<float>;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Measured from the middle of the pixel to the middle of the picture.
      const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f;
      const float dy = static_cast<float>(h) * 0.5f - (static_cast<float>(y) + 0.5f);  // y up
      float a = std::atan2(dy, dx) - startAngle;                                     // counter-clockwise
      if (fillClockwise) a = -a;
      // The added turns keep the value positive, as fmod keeps the sign of its operand. For origin
      // 2 clockwise, a pixel straight to the right has angle 0, less a quarter turn, negated to a
      // quarter turn: it shows once fill reaches 0.25.
      a = std::fmod(a + 2 * twoPi, twoPi);
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      if (src) {
        // Rounding the block's size can carry it past the texture's edge, so the last row and
        // column are repeated instead of reading outside.
        const size_t from = ((static_cast<size_t>(std::min(y0 + y, src->height - 1)) * static_cast<size_t>(src->width)) +
                             static_cast<size_t>(std::min(x0 + x, src->width - 1))) * 4;
        std::copy_n(src->rgba.begin() + static_cast<long>(from), 4, tex->rgba.begin() + static_cast<long>(at));
      }
      if (a / twoPi > fill) tex->rgba[at + 3] = 0;
    }
  // Each rebuild makes a new texture object, leaving one already handed to a draw list unchanged,
  // and the version goes on counting from the one it replaces.
  tex->version = radial_ ? radial_->version + 1 : 1;
  radial_ = tex;
  radialKey_ = key;
  radialSource_ = sourceId;
  radialOrigin_ = fillOrigin;
  radialClockwise_ = fillClockwise;
  return radial_;
}

}  // namespace bf

BF_ENUM_NAMES(bf::ImageType, "Simple", "Sliced", "Filled");
BF_ENUM_NAMES(bf::FillMethod, "Horizontal", "Vertical", "Radial360");

BF_COMPONENT_NAMED(bf::Image, Image, "Image") {
  t.inherits<bf::Graphic>()
      .field("sprite", &bf::Image::sprite)
      .field("imageType", &bf::Image::type)  // "type" names the component itself
      .field("fillMethod", &bf::Image::fillMethod)
      .field("fillOrigin", &bf::Image::fillOrigin)
      .field("fillClockwise", &bf::Image::fillClockwise)
      .field("fillAmount", &bf::Image::fillAmount)
      .field("fillCenter", &bf::Image::fillCenter)
      .field("preserveAspect", &bf::Image::preserveAspect)
      .check([](const bf::Image& i, bf::LoadContext& ctx, const std::string& path) {
        if (i.fillAmount < 0 || i.fillAmount > 1) ctx.Error(path + "/fillAmount", "must be between 0 and 1");
        // A radial fill has four starting sides, while a straight fill has only its two ends.
        const int maxOrigin = i.fillMethod == bf::FillMethod::Radial360 ? 3 : 1;
        if (i.fillOrigin < 0 || i.fillOrigin > maxOrigin)
          ctx.Error(path + "/fillOrigin", "must be between 0 and " + std::to_string(maxOrigin) + " for this fill method");
      });
}
