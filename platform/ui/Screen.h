#pragma once

#include "platform/Math.h"
#include "platform/render/RenderList.h"

namespace engine::ui {

// The drawing surface as the game sees it: pixels, origin bottom-left, y up.
// Backends set the size; the safe area is configurable (desktops have no
// notch, so it defaults to the whole screen).
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static Vec2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  static float dpi() { return dpi_; }
  // The part of the screen clear of notches and rounded corners.
  static render::ScreenRect safeArea();

  static void SetSize(int width, int height);
  // A safe area that is not set follows the whole screen.
  static void SetSafeArea(const render::ScreenRect& area);
  static void ClearSafeArea();
  static void SetDpi(float dpi) { dpi_ = dpi; }
  // Back to 1080 x 1920 with no safe-area override.
  static void Reset();

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline float dpi_ = 160.f;
  static inline bool hasSafeArea_ = false;
  static inline render::ScreenRect safeArea_{};
};

}  // namespace engine::ui
