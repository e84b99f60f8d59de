#pragma once
// Textures on the GPU: material textures by name (built in, or textures/<name>.png in the
// assets folder) and the interface's pixel blocks, re-uploaded when their version changes and
// released once nobody holds them.
#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/image.h"
#include "platform/ui/ui_draw_list.h"

namespace bf::gl {

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  GLuint white() const { return white_; }
  // A material texture; white (with one log line) when it cannot be found or read.
  GLuint Material(const std::string& name);
  GLuint Ui(const std::shared_ptr<const UiTexture>& texture);
  // Frees the interface textures that were not asked for since the last call.
  void ReleaseUnused();

 private:
  struct UiEntry {
    std::weak_ptr<const UiTexture> source;
    uint64_t version = 0;
    int width = 0, height = 0;
    GLuint id = 0;
    bool used = false;
  };
  std::map<std::string, GLuint> materials_;
  std::unordered_map<const UiTexture*, UiEntry> ui_;
  GLuint white_ = 0;
};

// Uploads an RGBA image (top row first) into a new texture.
GLuint UploadTexture(const RgbaImage& image, bool repeat, bool mipmaps);

}  // namespace bf::gl
