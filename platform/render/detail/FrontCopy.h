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

  // Finishes what the renderer drew and copies `rects` (window pixels, y down)
  // to the window; the output is `width` x `height` pixels. Parts of a rect
  // outside the output are left out.
  void Show(SDL_Renderer* renderer, std::span<const SDL_Rect> rects, int width, int height);

 private:
  using Untyped = void (*)();
  FrontCopy(void* display, unsigned long window, Untyped copy) : display_(display), window_(window), copy_(copy) {}

  void* display_;         // the X display
  unsigned long window_;  // the X window, which is the GL drawable
  Untyped copy_;          // glXCopySubBufferMESA
};

}  // namespace engine::render::detail
