/*
 * Opens a window through the shared window setup and runs a minimal frame loop in it. Each Frame
 * drains the event queue, clears, presents and then waits in the pacer, using the vsync result and
 * frame rate fixed at creation.
 */
#include "platform/render/ReferenceWindow.h"

#include "platform/render/detail/WindowSetup.h"

namespace engine::render {
namespace {

class BareWindow final : public ReferenceWindow {
 public:
  BareWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync, int fps)
      : window_(window), renderer_(renderer), vsync_(vsync), fps_(fps) {}
  ~BareWindow() override {
    // The window owns both handles from construction on; the renderer goes first because it draws
    // into the window.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }

  bool Frame() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) closed_ = true;
    }
    SDL_SetRenderDrawColor(renderer_, 0x1e, 0x14, 0x10, 0xff);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    pacer_.Pace(vsync_, fps_);
    // Once a quit event has been seen closed_ stays set, so later calls keep returning false.
    return !closed_;
  }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool vsync_;
  int fps_;
  bool closed_ = false;
  detail::FramePacer pacer_;
};

}  // namespace

std::unique_ptr<ReferenceWindow> MakeReferenceWindow(const WindowOptions& options, std::string* error) {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  if (!detail::OpenWindow(options, window, renderer, vsync, error)) return nullptr;
  return std::make_unique<BareWindow>(window, renderer, vsync, options.targetFrameRate);
}

}  // namespace engine::render
