/*
 * Runs the interface without a window: the screen is just a size held by ui::Screen, and Present
 * does nothing. Pixels are made on demand, when Capture builds the render list and has SdlDraw
 * draw it through a software renderer into a surface in memory. Surface, renderer and SdlDraw are
 * created together at the first capture and reused until the screen size changes.
 */
#include <SDL.h>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/render/Backend.h"
#include "platform/render/detail/SdlDraw.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRuntime.h"

namespace engine::render {
namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(int width, int height) : runtime_(Application::Current()) { Resize(width, height); }

  bool PumpEvents() override { return !Application::Current().QuitRequested(); }
  void Present() override {}
  Vec2 ScreenSize() const override { return ui::Screen::size(); }
  bool IsHeadless() const override { return true; }
  WindowRect WindowBounds() const override { return {0, 0, ui::Screen::width(), ui::Screen::height()}; }

  void Resize(int width, int height) override { ui::Screen::SetSize(width, height); }

  ~HeadlessBackend() override { Release(); }

  bool Capture(PixelImage& out) override {
    const int w = ui::Screen::width(), h = ui::Screen::height();
    if (!Prepare(w, h)) return false;
    draw_->Draw(runtime_.BuildRenderList(), w, h, runtime_.clearColor);
    SDL_RenderPresent(renderer_);
    return draw_->ReadPixels(w, h, out);
  }

 private:
  // An offscreen surface of the screen's size, kept between captures.
  bool Prepare(int w, int h) {
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    Release();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
      Log::Error("Headless capture: {}", SDL_GetError());
      // Also frees a surface whose renderer could not be made, so the next capture starts from
      // nothing.
      Release();
      return false;
    }
    draw_ = std::make_unique<detail::SdlDraw>(renderer_);
    return true;
  }

  void Release() {
    // The order matters: SdlDraw destroys textures that belong to the renderer, and the renderer
    // draws into the surface, so each goes before what it depends on.
    draw_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }

  ui::UiRuntime runtime_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<detail::SdlDraw> draw_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
  return std::make_unique<HeadlessBackend>(width, height);
}

}  // namespace engine::render
