#pragma once

#include <SDL.h>

#include <string>

#include "platform/render/Backend.h"

namespace engine::render::detail {

// Opens the game's window with its renderer (accelerated, with vsync when
// asked, else software). False with the reason in `error`; the window then
// is not open.
bool OpenWindow(const WindowOptions& options, SDL_Window*& window, SDL_Renderer*& renderer, bool& vsync,
                std::string* error);

// Sleeps off the rest of a frame when the renderer has no vsync.
class FramePacer {
 public:
  FramePacer() : last_(SDL_GetPerformanceCounter()) {}
  // Seconds until the next frame is due (0 when it is due or late).
  double SecondsLeft(int fps) const;
  void Pace(bool vsync, int fps);

 private:
  Uint64 last_;
};

}  // namespace engine::render::detail
