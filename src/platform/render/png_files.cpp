// The one place that compiles the stb image coders. The writer is the project's shared copy; the
// reader stays private to this file so another module may compile its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "platform/render/image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace bf {
namespace {

// The encoder may hand over its output in several pieces, so each is added at the end of the
// vector that WritePng() passes as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool LoadPng(const std::string& path, RgbaImage& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count and is
  // not used.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = "cannot read the PNG " + path + ": " + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  // The copy lets stb's buffer be freed at once. A failed load returns earlier and leaves `out` as
  // it was.
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

// Works like LoadPng() on bytes already in memory; `label` only names the source in the error
// text.
bool DecodePng(const std::string& bytes, const std::string& label, RgbaImage& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = label + " is not a readable PNG image: " + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
  // The encoder is given no buffer length and reads width * height * 4 bytes, so the array must
  // match exactly: a 2 by 2 picture needs 16.
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "no picture to write to " + path;
    return false;
  }
  std::vector<uint8_t> encoded;
  if (!stbi_write_png_to_func(AppendBytes, &encoded, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    if (error) *error = "cannot encode the PNG for " + path;
    return false;
  }
  // Written to a new file of its own beside the target (created exclusively, so nothing planted
  // there is followed or overwritten) and renamed over it, so a failed write never leaves half a file.
  const std::filesystem::path target(path);
  // A bare name such as "shot.png" has no parent, so the current folder is used. The new file must
  // share the target's folder because a rename cannot cross file systems.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // mkstemp replaces the six X in place, so from then on this string holds the real name, which
  // the clean-up and the rename need.
  std::string partial = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(partial.data());
  if (fd < 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);
  size_t written = 0;
  while (written < encoded.size()) {
    // A write may take only part of the data, so the loop goes on from what was accepted.
    const ssize_t n = ::write(fd, encoded.data() + written, encoded.size() - written);
    // A signal came before anything was written; the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool complete = written == encoded.size();
  // Kept because close() may change errno, and the message should give the reason the write
  // stopped.
  const int savedErrno = errno;
  // close() stands first so that the descriptor is closed whether or not the data is complete. It
  // can itself report a late write error, which counts as failure too.
  if (::close(fd) != 0 || !complete) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(complete ? errno : savedErrno);
    ::unlink(partial.c_str());
    return false;
  }
  // On POSIX the rename swaps the file in one step: another program opening the path finds the old
  // picture or the whole new one.
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace bf
