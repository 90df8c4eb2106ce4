/*
 * Holds pixels as packed 32-bit ARGB words in one row-major array, blends colours into them and
 * moves them to and from PNG files. Blending unpacks a word to floats, mixes and packs it again.
 * The packed layout matches SDL's ARGB8888 format, so saving and loading need no shuffling of
 * channels. The array's length stays width times height, which the index arithmetic depends on.
 */
#include "platform/render/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"

namespace engine::render {
namespace {

// Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

bool EnsureImageLibrary() {
  static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return ready;
}

}  // namespace

// Negative sizes become 0. The members are declared in this order, so pixels_ is sized from the
// clamped values.
PixelImage::PixelImage(int width, int height, std::uint32_t fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

std::uint32_t PixelImage::Pack(Color c) {
  return (std::uint32_t{ToByte(c.a)} << 24) | (std::uint32_t{ToByte(c.r)} << 16) |
         (std::uint32_t{ToByte(c.g)} << 8) | std::uint32_t{ToByte(c.b)};
}

Color PixelImage::Unpack(std::uint32_t p) {
  return {((p >> 16) & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f, (p & 0xff) / 255.f,
          ((p >> 24) & 0xff) / 255.f};
}

void PixelImage::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(c.a * coverage, 0.f, 1.f);
  if (a <= 0.f) return;
  std::uint32_t& dst = pixels_[static_cast<size_t>(y) * width_ + x];
  const Color d = Unpack(dst);
  const float outA = a + d.a * (1.f - a);
  if (outA <= 0.f) return;
  // Weights each colour by its share of the resulting alpha, then divides by that alpha to stay
  // unpremultiplied. White at 0.5 over opaque black gives outA 1 and channels of 0.5; over a fully
  // transparent pixel the source colour comes through unchanged.
  auto mix = [&](float s, float t) { return (s * a + t * d.a * (1.f - a)) / outA; };
  dst = Pack({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

void PixelImage::GrowHeight(int newHeight) {
  if (newHeight <= height_) return;
  // The width stays the same, so existing rows keep their offsets and the new ones are
  // transparent.
  pixels_.resize(static_cast<size_t>(width_) * newHeight, 0);
  height_ = newHeight;
}

bool PixelImage::SavePng(const std::string& path) const {
  if (empty()) {
    Log::Error("Screenshot: nothing to write to {}", path);
    return false;
  }
  EnsureImageLibrary();
  // The surface borrows pixels_ instead of copying it, so the image must outlive it; freeing the
  // surface leaves the pixels alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error("Screenshot: {}", SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) Log::Error("Screenshot: cannot write {}: {}", path, IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

bool PixelImage::LoadPng(const std::string& path, PixelImage& out) {
  EnsureImageLibrary();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Warning("Cannot read image {}: {}", path, IMG_GetError());
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  out = PixelImage(argb->w, argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // Copies row by row because SDL's pitch may be larger than width times 4.
    std::memcpy(&out.pixels_[static_cast<size_t>(y) * argb->w],
                static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch, static_cast<size_t>(argb->w) * 4);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace engine::render
