#pragma once

// Internal to the window backend: shows a frame by copying only its changed
// rectangles from the back buffer to the window.
#include <SDL.h>

#include <memory>
#include <span>

namespace engine::render::detail {

// On a software rasteriser every full-window pass costs milliseconds: keeping
// the frame in a texture means one pass to copy it into the back buffer and
// another to swap it out. Where the X11 GL driver can copy a part of the back
// buffer to the window (GLX_MESA_copy_sub_buffer), the back buffer is instead
// never swapped, so it keeps the last frame: a frame draws just what changed
// into it and copies just that. GPUs keep the swap and its vsync.
class FrontCopy {
 public:
  // Null where the renderer's driver cannot copy part of the back buffer, or
  // is not a software rasteriser.
  static std::unique_ptr<FrontCopy> Open(SDL_Window* window, SDL_Renderer* renderer);

  // Whether the back buffer holds frames of `width` x `height` output pixels.
  // False at first, after the window changed size and after a refused copy:
  // the driver sizes the back buffer only when it is swapped, so a copy from
  // it then reads past its end (the X server refuses it) or from the wrong rows.
  bool Fits(int width, int height) const { return width == width_ && height == height_; }
  // Swaps the back buffer in, which makes the driver size it anew to the
  // window; what it holds afterwards is undefined, so the next frame is drawn whole.
  void Follow(SDL_Renderer* renderer, int width, int height);

  // Finishes what the renderer drew and copies `rects` (window pixels, y down)
  // to the window; the output is `width` x `height` pixels. Parts of a rect
  // outside the output are left out. False when the X server refused a copy:
  // the caller then shows the frame by a swap, and the next frame follows anew.
  bool Show(SDL_Renderer* renderer, std::span<const SDL_Rect> rects, int width, int height);

 private:
  using Untyped = void (*)();
  FrontCopy(void* display, unsigned long window, Untyped copy)
      : display_(display), window_(window), copy_(copy) {}

  void* display_;         // the X display
  unsigned long window_;  // the X window, which is the GL drawable
  Untyped copy_;          // glXCopySubBufferMESA
  int width_ = 0;         // the output size the back buffer was last swapped at
  int height_ = 0;
};

}  // namespace engine::render::detail
