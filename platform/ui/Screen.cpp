/*
 * Keeps the screen's size and safe area in shared static state; the area is cut to the current
 * size when read, so the two may be set in either order.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace engine::ui {

render::ScreenRect Screen::safeArea() {
  const render::ScreenRect whole{0.f, 0.f, static_cast<float>(width_), static_cast<float>(height_)};
  return hasSafeArea_ ? safeArea_.Intersect(whole) : whole;
}

void Screen::SetSize(int width, int height) {
  // At least 1, so the size can be divided by.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Screen::SetSafeArea(const render::ScreenRect& area) {
  safeArea_ = area;
  hasSafeArea_ = true;
}

void Screen::ClearSafeArea() { hasSafeArea_ = false; }

void Screen::Reset() {
  width_ = 1080;
  height_ = 1920;
  dpi_ = 160.f;
  hasSafeArea_ = false;
}

}  // namespace engine::ui
