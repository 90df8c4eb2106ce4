#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine::render {

// An RGBA image in memory, row 0 at the top; straight (not premultiplied) alpha.
class PixelImage {
 public:
  PixelImage() = default;
  PixelImage(int width, int height, std::uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Pixels as 0xAARRGGBB.
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, std::uint32_t argb) { pixels_[static_cast<size_t>(y) * width_ + x] = argb; }
  // Blends `c` over the pixel with the given coverage (0..1).
  void Blend(int x, int y, Color c, float coverage = 1.f);
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::vector<std::uint32_t>& pixels() { return pixels_; }

  // Grows the image downwards, keeping its pixels.
  void GrowHeight(int newHeight);

  // PNG through the image library; false with a logged reason on failure.
  bool SavePng(const std::string& path) const;
  static bool LoadPng(const std::string& path, PixelImage& out);

  static std::uint32_t Pack(Color c);
  static Color Unpack(std::uint32_t argb);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine::render
