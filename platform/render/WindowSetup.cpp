/*
 * Opens SDL video, a window placed on the first display and a renderer for it, and paces frames
 * where vsync does not. The steps of OpenWindow build on each other, and a failure at any of them
 * leaves both pointers null and gives a reason that is also logged. FramePacer measures from the
 * end of its last Pace call, so work done between two calls counts towards the frame.
 */
#include "platform/render/detail/WindowSetup.h"

#include <cstring>

#include "platform/Log.h"
#include "platform/render/WindowFit.h"

namespace engine::render::detail {
namespace {

// The first display's area clear of panels and docks.
WindowRect UsableBounds() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
    // The whole display is the second choice, and the fixed size the last, so PlaceWindow is not
    // given an empty area.
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) r = {0, 0, 1280, 1024};
  }
  return {r.x, r.y, r.w, r.h};
}

void SetIcon(SDL_Window* window, const PixelImage& icon) {
  if (icon.empty()) return;
  // The surface borrows the icon's pixels, with rows of width * 4 bytes. SDL_SetWindowIcon makes
  // its own copy, so the surface can be freed right after.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels().data()), icon.width(),
                                         icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

bool OpenWindow(const WindowOptions& options, SDL_Window*& window, SDL_Renderer*& renderer, bool& vsync,
                std::string* error) {
  window = nullptr;
  renderer = nullptr;
  auto fail = [&](const std::string& what) {
    const std::string reason = what + ": " + SDL_GetError();
    Log::Error("Window: {}", reason);
    if (error) *error = reason;
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
  // Without a display SDL falls back to its invisible stand-ins; a game that
  // nobody can see must not run until killed.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool standIn = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (standIn && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const std::string reason = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
    Log::Error("Window: {}", reason);
    if (error) *error = reason;
    return false;
  }
  // SDL reads this hint when a texture is created, so it has to be set before any texture is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  const WindowRect place = PlaceWindow(UsableBounds(), options.width, options.height);
  window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("cannot open a window");
  SetIcon(window, options.icon);
  const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return fail("cannot create a renderer");
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // Read back from the renderer, not from the options: a driver may not grant vsync, and the
  // software fallback does not ask for it.
  vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Info("Window: {}x{} at {},{} with the {} renderer", place.width, place.height, place.x, place.y,
            info.name ? info.name : "?");
  return true;
}

double FramePacer::SecondsLeft(int fps) const {
  if (fps <= 0) return 0.0;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency;
  const double frame = 1.0 / fps;
  // At 60 fps with 10 ms gone, about 6.7 ms are left.
  return elapsed < frame ? frame - elapsed : 0.0;
}

void FramePacer::Pace(bool vsync, int fps) {
  if (!vsync && fps > 0) {
    const double left = SecondsLeft(fps);
    // The cast drops the fraction, so 6.7 ms left asks for a sleep of 6.
    if (left > 0.0) SDL_Delay(static_cast<Uint32>(left * 1000.0));
  }
  // Taken after the sleep and also with vsync or without a rate, so the next SecondsLeft counts
  // from this frame.
  last_ = SDL_GetPerformanceCounter();
}

}  // namespace engine::render::detail
