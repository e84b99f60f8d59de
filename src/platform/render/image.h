#pragma once
// RGBA images on the CPU, top row first: textures before upload, frames after read-back.
#include <cstdint>
#include <string>
#include <vector>

namespace bf {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x, row y counted from the top.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  // Rows are counted from the bottom in screen coordinates.
  const uint8_t* atScreen(int x, int yFromBottom) const { return at(x, height - 1 - yFromBottom); }
};

// The built-in textures ("white", "checker", "grid", "noise"): light greys that the material's
// colour tints. False when the name is not one of them.
bool MakeBuiltinTexture(const std::string& name, RgbaImage& out);
// A PNG file decoded to RGBA. False, with the reason, when it cannot be read.
bool LoadPng(const std::string& path, RgbaImage& out, std::string* error);
// A PNG image held in memory (a file read through the assets folder) decoded to RGBA. False,
// with the reason naming `label`, when it is not a readable PNG.
bool DecodePng(const std::string& bytes, const std::string& label, RgbaImage& out, std::string* error);
// Encodes and writes a PNG file. False, with the reason, when it cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error);

}  // namespace bf
