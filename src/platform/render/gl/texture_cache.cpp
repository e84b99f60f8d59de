/*
 * Creates GL textures on first request and hands out their ids, which the cache goes on owning.
 * Material textures are kept by name until the cache is destroyed, while interface textures are
 * kept by object address and dropped by ReleaseUnused. A name that fails to load or a malformed
 * pixel block falls back to one shared white texture. The constructor already uploads, so a GL
 * context must be current from construction through destruction.
 */
#include "platform/render/gl/texture_cache.h"

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/render/material.h"

namespace bf::gl {
namespace {

void SetSampling(bool repeat, bool mipmaps) {
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

// The caller owns the returned id. The texture stays bound to GL_TEXTURE_2D, and the unpack
// alignment stays at 1.
GLuint UploadTexture(const RgbaImage& image, bool repeat, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  SetSampling(repeat, mipmaps);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return id;
}

TextureCache::TextureCache() {
  RgbaImage white;
  MakeBuiltinTexture("white", white);
  white_ = UploadTexture(white, true, false);
}

TextureCache::~TextureCache() {
  // Failed names are stored with white_ itself, which is deleted separately below.
  for (auto& [name, id] : materials_)
    if (id != white_) glDeleteTextures(1, &id);
  for (auto& [key, entry] : ui_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
}

GLuint TextureCache::Material(const std::string& name) {
  if (name.empty() || name == "white") return white_;
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  RgbaImage image;
  std::string error;
  bool ok = MakeBuiltinTexture(name, image);
  if (!ok) {
    AssetDatabase* assets = AssetDatabase::Find();
    if (!AssetDatabase::IsSafeName(name)) {
      error = "\"" + name + "\" is not a name inside the assets folder";
    } else if (!assets) {
      error = "no assets folder to read it from";
    } else {
      const std::string file = "textures/" + name + ".png";
      try {
        ok = DecodePng(assets->files().Read(file), file, image, &error);
      } catch (const AssetError& e) {
        error = e.what();
      }
    }
  }
  // Failure is cached too, so a bad name is read and logged once and a file added later is not
  // noticed.
  GLuint id = white_;
  if (ok) {
    id = UploadTexture(image, true, true);
  } else {
    Debug::Log("Texture \"" + name + "\" is drawn plain: " + error);
  }
  materials_.emplace(name, id);
  return id;
}

GLuint TextureCache::Ui(const std::shared_ptr<const UiTexture>& texture) {
  // The byte count is worked out in size_t so that large dimensions do not overflow int; a 2 by 3
  // block needs 24 bytes.
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() != static_cast<size_t>(texture->width) * texture->height * 4)
    return white_;
  UiEntry& entry = ui_[texture.get()];
  // The same address may belong to a new texture once the old one is gone.
  const bool fresh = !entry.id || entry.source.lock() != texture;
  entry.source = texture;
  entry.used = true;
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  if (fresh || entry.version != texture->version || entry.width != texture->width || entry.height != texture->height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    SetSampling(false, false);
    entry.version = texture->version;
    entry.width = texture->width;
    entry.height = texture->height;
  }
  return entry.id;
}

// An entry survives one call after a request: that call clears used, and the next one with no Ui
// call between deletes it. An entry whose source is gone is deleted at once, even if used.
void TextureCache::ReleaseUnused() {
  for (auto it = ui_.begin(); it != ui_.end();) {
    if (!it->second.used || it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = ui_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace bf::gl
