/*
 * Works out where a window goes on a display, which part of a drawing surface the portrait
 * interface covers, and how a surface point maps into that part. The functions are pure arithmetic
 * and keep no state. ToInterface needs the box Letterbox gave for the same surface size, or points
 * land shifted.
 */
#include "platform/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

WindowRect PlaceWindow(const WindowRect& usable, int askedWidth, int askedHeight) {
  int width = askedWidth, height = askedHeight;
  // One missing side discards the other as well: 800 x 0 is sized as if nothing was asked for.
  if (width <= 0 || height <= 0) {
    const double scale =
        std::min(0.9 * usable.height / kInterfaceHeight, 0.9 * usable.width / kInterfaceWidth);
    height = std::max(1, static_cast<int>(std::floor(kInterfaceHeight * scale)));
    width = std::max(1, static_cast<int>(std::floor(kInterfaceWidth * scale)));
  }
  const int x = usable.x + std::max(0, (usable.width - width) / 2);
  const int y = usable.y + std::max(0, (usable.height - height) / 2);
  return {x, y, width, height};
}

WindowRect Letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
  // A 1920 x 1080 surface gives min(1.78, 0.5625), so the box is 608 x 1080 (607.5 rounded up) at
  // x 656.
  const double scale =
      std::min(static_cast<double>(width) / kInterfaceWidth, static_cast<double>(height) / kInterfaceHeight);
  // The side that limits the scale is covered whole; the other one is rounded.
  const int w = std::clamp(static_cast<int>(std::lround(kInterfaceWidth * scale)), 1, width);
  const int h = std::clamp(static_cast<int>(std::lround(kInterfaceHeight * scale)), 1, height);
  return {(width - w) / 2, (height - h) / 2, w, h};
}

Vec2 ToInterface(const WindowRect& box, Vec2 p) {
  return {p.x - static_cast<float>(box.x), static_cast<float>(box.y + box.height) - p.y};
}

}  // namespace engine::render
