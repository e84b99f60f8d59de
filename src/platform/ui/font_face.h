#pragma once
// One font at one pixel size, with its glyphs rasterised by SDL2_ttf into atlas pages on first
// use. Fonts are looked up by name ("DejaVuSans", "DejaVuSans-Bold"): first as fonts/<name>.ttf
// in the loaded assets folder (read through its AssetFiles, as a phone's package must ship its
// fonts), then among the system's font folders (BF_FONT_DIR first, when set).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_draw_list.h"

namespace bf {

struct Glyph {
  bool visible = false;  // false for spaces and glyphs the font lacks pixels for
  int page = 0;
  int atlasX = 0, atlasY = 0, width = 0, height = 0;  // pixels in the page
  int offsetX = 0;  // from the pen position to the left edge of the pixels
  int offsetY = 0;  // from the line's top down to the top edge of the pixels
  int advance = 0;
};

class FontFace {
 public:
  // The face of that font at that size (cached), or nullptr with the reason in whyNot.
  static FontFace* Get(const std::string& fontName, int pixelSize, std::string* whyNot = nullptr);
  // The font file of that name in the system's font folders, or an empty path.
  static std::string FindFontFile(const std::string& fontName);
  // True when the name can only name a font file in a font folder (no folders, no "..").
  static bool IsSafeFontName(const std::string& fontName);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int pixelSize() const { return pixelSize_; }
  int lineHeight() const { return lineHeight_; }  // the distance between baselines
  int ascent() const { return ascent_; }
  // The glyph with its pixels in an atlas page (rasterised on first use).
  const Glyph& GetGlyph(char32_t c);
  // How far the pen moves after c, without rasterising it (measuring at trial sizes is cheap).
  int Advance(char32_t c);
  int Kerning(char32_t previous, char32_t c) const;
  const std::shared_ptr<UiTexture>& page(int index) const { return pages_[static_cast<size_t>(index)]; }
  size_t pageCount() const { return pages_.size(); }

 private:
  FontFace(void* font, int pixelSize, std::shared_ptr<const std::string> fileBytes);
  void place(Glyph& g, const std::vector<uint8_t>& alpha, int w, int h);

  void* font_;  // TTF_Font
  std::shared_ptr<const std::string> fileBytes_;  // a font read from the assets: SDL_ttf reads it as it goes
  int pixelSize_;
  int lineHeight_ = 0, ascent_ = 0;
  std::map<char32_t, Glyph> glyphs_;
  std::map<char32_t, int> advances_;
  std::vector<std::shared_ptr<UiTexture>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace bf
