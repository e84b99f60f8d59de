/*
 * Opens fonts through SDL_ttf and packs their glyphs into 512-pixel atlas pages. Get resolves a
 * name to asset bytes or a system file and keeps one face per source, name and size. Advance and
 * Kerning measure without touching the atlas, while GetGlyph renders a character once, crops it
 * and hands it to place, which fills the last page shelf by shelf. Advance and GetGlyph share the
 * question-mark substitution, so measured and drawn widths agree.
 */
#include "platform/ui/font_face.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"

namespace bf {
namespace {

constexpr int kPageSize = 512;
constexpr int kPadding = 1;  // keeps neighbouring glyphs from bleeding into each other when filtered

bool ttfReady() {
  // The static runs this once, so a failed start is remembered and not tried again; TTF_WasInit
  // accepts a library that is already running.
  static const bool ready = TTF_WasInit() || TTF_Init() == 0;
  return ready;
}

// The order is the search order: the first folder holding the file wins, and an empty BF_FONT_DIR
// is ignored.
std::vector<std::filesystem::path> fontFolders() {
  std::vector<std::filesystem::path> dirs;
  if (const char* own = std::getenv("BF_FONT_DIR"); own && *own) dirs.emplace_back(own);
  for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts/TTF",
                        "/usr/local/share/fonts", "/usr/share/fonts"})
    dirs.emplace_back(d);
  return dirs;
}

// By where the font came from (an assets folder, or "" for the system's folders), name and size.
using FaceKey = std::tuple<std::string, std::string, int>;
// Owns the faces. Nothing erases an entry, so the raw pointers Get hands out stay good until the
// statics are destroyed at exit.
std::map<FaceKey, std::unique_ptr<FontFace>>& faces() {
  static std::map<FaceKey, std::unique_ptr<FontFace>> cache;
  return cache;
}

}  // namespace

bool FontFace::IsSafeFontName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  // The name is later joined to folder paths, so separators, colons and ".." are refused; this
  // also turns down a name like "a..b".
  if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) return false;
  return true;
}

std::string FontFace::FindFontFile(const std::string& name) {
  if (!IsSafeFontName(name)) return {};
  std::error_code ec;
  for (const auto& dir : fontFolders()) {
    const auto file = dir / (name + ".ttf");
    // The error_code form makes a folder that cannot be examined count as not holding the file,
    // instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  }
  return {};
}

FontFace* FontFace::Get(const std::string& fontName, int pixelSize, std::string* whyNot) {
  // Clamped before the key is built, so sizes 0 and 1 share one cached face.
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (!IsSafeFontName(fontName)) {
    if (whyNot) *whyNot = "\"" + fontName + "\" is not a font name (a file name without folders)";
    return nullptr;
  }
  const AssetDatabase* assets = Engine::exists() ? AssetDatabase::Find() : nullptr;
  const std::string inAssets = "fonts/" + fontName + ".ttf";
  const bool fromAssets = assets && assets->Exists(inAssets);
  // The assets root is part of the key, so two assets folders that each ship a font of the same
  // name get separate faces.
  const FaceKey key{fromAssets ? assets->root().string() : std::string(), fontName, pixelSize};
  auto& cache = faces();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  if (!ttfReady()) {
    if (whyNot) *whyNot = std::string("the font library did not start: ") + TTF_GetError();
    return nullptr;
  }
  TTF_Font* font = nullptr;
  std::shared_ptr<const std::string> bytes;
  if (fromAssets) {
    try {
      bytes = std::make_shared<const std::string>(assets->files().Read(inAssets));
    } catch (const AssetError& e) {
      if (whyNot) *whyNot = e.what();
      return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 gives the stream to SDL_ttf, which closes it with the font and also when opening
    // fails, so it is not closed here.
    font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
  } else {
    const std::string file = FindFontFile(fontName);
    if (file.empty()) {
      if (whyNot) *whyNot = "no font file \"" + fontName + ".ttf\" in the assets' fonts/ or the system's font folders";
      return nullptr;
    }
    font = TTF_OpenFont(file.c_str(), pixelSize);
  }
  if (!font) {
    if (whyNot) *whyNot = "the font \"" + fontName + "\" could not be opened: " + TTF_GetError();
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // The face takes over the bytes because the stream reads them in place and does not copy them;
  // they must live as long as the font.
  auto* face = new FontFace(font, pixelSize, std::move(bytes));
  // Only opened faces are stored, so a font that failed to open or was not found is looked for
  // again on the next call.
  cache[key].reset(face);
  return face;
}

FontFace::FontFace(void* font, int pixelSize, std::shared_ptr<const std::string> fileBytes)
    : font_(font), fileBytes_(std::move(fileBytes)), pixelSize_(pixelSize) {
  auto* f = static_cast<TTF_Font*>(font_);
  lineHeight_ = TTF_FontLineSkip(f);
  ascent_ = TTF_FontAscent(f);
}

FontFace::~FontFace() {
  // Cached faces are destroyed at program exit, when SDL_ttf may already have been shut down and
  // its fonts may no longer be closed.
  if (font_ && TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(font_));
}

int FontFace::Kerning(char32_t previous, char32_t c) const {
  // A previous character of zero means there is no pair to kern.
  if (!previous) return 0;
  return TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(font_), previous, c);
}

int FontFace::Advance(char32_t c) {
  // A rasterised glyph already knows its advance; otherwise the metrics are asked once and kept in
  // advances_, with 0 stored when they fail.
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(c); it != advances_.end()) return it->second;
  auto* f = static_cast<TTF_Font*>(font_);
  const char32_t shown = TTF_GlyphIsProvided32(f, c) ? c : U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, shown, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  advances_[c] = advance;
  return advance;
}

// The result is stored even when nothing could be drawn, so a failure is not rendered again. The
// returned reference stays valid as more glyphs are added, because a std::map does not move its
// elements.
const Glyph& FontFace::GetGlyph(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
  auto* f = static_cast<TTF_Font*>(font_);
  Glyph g;
  // A character the font lacks is drawn as a question mark rather than dropped.
  char32_t shown = TTF_GlyphIsProvided32(f, c) ? c : U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, shown, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
  SDL_Surface* rendered = nullptr;
  if (shown != U' ' && shown != U'\t') rendered = TTF_RenderGlyph32_Blended(f, shown, SDL_Color{255, 255, 255, 255});
  if (rendered) {
    // RGBA32 means the byte order R, G, B, A on every machine, which is what lets the alpha be
    // read at x * 4 + 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba) {
      // Crop to the pixels that show, so blank margins take no atlas room and draw nothing.
      const int w = rgba->w, h = rgba->h;
      std::vector<uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
      // The box starts inside out, so a glyph with no showing pixel leaves x1 at -1, fails the
      // test below and stays invisible.
      int x0 = w, y0 = h, x1 = -1, y1 = -1;
      SDL_LockSurface(rgba);
      for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since a surface row may be longer than w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < w; ++x) {
          const uint8_t a = row[x * 4 + 3];
          alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = a;
          if (a) {
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
          }
        }
      }
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
      if (x1 >= x0 && y1 >= y0) {
        const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
        std::vector<uint8_t> cropped(static_cast<size_t>(cw) * static_cast<size_t>(ch));
        for (int y = 0; y < ch; ++y)
          std::copy_n(alpha.begin() + (static_cast<ptrdiff_t>(y0 + y) * w + x0), cw,
                      cropped.begin() + static_cast<ptrdiff_t>(y) * cw);
        // The rendered cell starts at the pen (or left of it for glyphs that overhang).
        g.offsetX = std::min(0, minx) + x0;
        g.offsetY = y0;
        place(g, cropped, cw, ch);
      }
    }
  }
  return glyphs_.emplace(c, g).first->second;
}

// Packs glyphs left to right on a shelf, and shelves downwards on the last page; earlier pages are
// not filled further. A 10 by 12 glyph takes 12 by 14 with padding, so the first lands at atlasX 1
// and the next at 13.
void FontFace::place(Glyph& g, const std::vector<uint8_t>& alpha, int w, int h) {
  if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return;  // too large to keep: not drawn
  if (pages_.empty() || shelfX_ + w + 2 * kPadding > kPageSize) {
    shelfX_ = 0;
    // The next shelf starts below the tallest glyph of the one just closed.
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
  }
  // This also catches a glyph too tall for the room under the current shelf: at shelfY_ 500 a
  // height of 12 needs 514, so a new page begins.
  if (pages_.empty() || shelfY_ + h + 2 * kPadding > kPageSize) {
    auto page = std::make_shared<UiTexture>();
    page->width = page->height = kPageSize;
    page->rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    // White everywhere, so filtering at glyph edges blends towards the text colour, not black.
    for (size_t i = 0; i < page->rgba.size(); i += 4) page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
    pages_.push_back(page);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  UiTexture& page = *pages_.back();
  g.page = static_cast<int>(pages_.size() - 1);
  g.atlasX = shelfX_ + kPadding;
  g.atlasY = shelfY_ + kPadding;
  g.width = w;
  g.height = h;
  g.visible = true;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      page.rgba[(static_cast<size_t>(g.atlasY + y) * kPageSize + static_cast<size_t>(g.atlasX + x)) * 4 + 3] =
          alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  // Raised after the pixels are written, so a holder of the page can tell that its content
  // changed.
  ++page.version;
  shelfX_ += w + 2 * kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + 2 * kPadding);
}

}  // namespace bf
