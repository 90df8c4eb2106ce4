#include <SDL.h>

#include <cstring>
#include <map>
#include <optional>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/render/Backend.h"
#include "platform/render/WindowFit.h"
#include "platform/render/detail/SdlDraw.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRuntime.h"

namespace engine::render {
namespace {

std::optional<ui::KeyCode> KeyFor(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return ui::KeyCode::Escape;
    case SDLK_BACKSPACE:
      return ui::KeyCode::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ui::KeyCode::Return;
    case SDLK_DELETE:
      return ui::KeyCode::Delete;
    case SDLK_LEFT:
      return ui::KeyCode::Left;
    case SDLK_RIGHT:
      return ui::KeyCode::Right;
    case SDLK_HOME:
      return ui::KeyCode::Home;
    case SDLK_END:
      return ui::KeyCode::End;
    case SDLK_TAB:
      return ui::KeyCode::Tab;
    case SDLK_SPACE:
      return ui::KeyCode::Space;
    default:
      return std::nullopt;
  }
}

class WindowBackend final : public Backend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, const WindowOptions& options)
      : window_(window),
        renderer_(renderer),
        options_(options),
        draw_(renderer),
        runtime_(Application::Current()) {
    runtime_.buildEveryFrame = true;
    UpdateScreenSize();
    lastPresent_ = SDL_GetPerformanceCounter();
  }

  ~WindowBackend() override {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }

  bool PumpEvents() override {
    Application& app = Application::Current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, app);
    return !closed_ && !app.QuitRequested();
  }

  void Present() override {
    UpdateScreenSize();
    DrawLetterboxed(runtime_.renderList());
    SDL_RenderPresent(renderer_);
    // The application's frame rate when it sets one, else the window's.
    const int fps = Application::Current().targetFrameRate > 0 ? Application::Current().targetFrameRate
                                                               : options_.targetFrameRate;
    if (!vsync_ && fps > 0) {
      // No vsync: sleep off the rest of the frame.
      const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
      const double elapsed = (SDL_GetPerformanceCounter() - lastPresent_) / frequency;
      const double frame = 1.0 / fps;
      if (elapsed < frame) SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000.0));
    }
    lastPresent_ = SDL_GetPerformanceCounter();
  }

  // The whole window as the player sees it, bars included.
  bool Capture(PixelImage& out) override {
    UpdateScreenSize();
    DrawLetterboxed(runtime_.BuildRenderList());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return draw_.ReadPixels(w, h, out);
  }

  Vec2 ScreenSize() const override { return ui::Screen::size(); }
  void Resize(int width, int height) override {
    SDL_SetWindowSize(window_, width, height);
    UpdateScreenSize();
  }
  bool IsHeadless() const override { return false; }
  WindowRect WindowBounds() const override {
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
  }

  void SetVsync(bool on) { vsync_ = on; }

 private:
  // The game's screen is the letterboxed 9:16 part of the window, so every
  // window shape shows the whole interface.
  void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<float>(w) / ww : 1.f;
    if (w <= 0 || h <= 0) return;
    box_ = Letterbox(w, h);
    if (box_.width != ui::Screen::width() || box_.height != ui::Screen::height()) {
      ui::Screen::SetSize(box_.width, box_.height);
    }
  }

  void DrawLetterboxed(const RenderList& list) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBar.r, kBar.g, kBar.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect viewport{box_.x, box_.y, box_.width, box_.height};
    SDL_RenderSetViewport(renderer_, &viewport);
    draw_.Draw(list, box_.width, box_.height, runtime_.clearColor);
    SDL_RenderSetViewport(renderer_, nullptr);
  }

  // Window points to screen pixels (y up), relative to the letterboxed interface.
  Vec2 FromWindow(float x, float y) const {
    return ToInterface(box_, {x * pixelScale_, y * pixelScale_});
  }

  int FingerId(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int id = 0;
    for (bool taken = true; taken; ++id) {
      taken = false;
      for (auto& [_, used] : fingers_) taken = taken || used == id;
      if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
  }

  void Handle(const SDL_Event& e, Application& app) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        app.Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.SetFocused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            app.SetFocused(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            app.SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            app.SetPaused(false);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          ui::Input::PointerDown(-1,
                                 FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          ui::Input::PointerUp(-1,
                               FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          ui::Input::PointerMove(-1,
                                 FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        ui::Input::Wheel(e.wheel.preciseY, FromWindow(static_cast<float>(x), static_cast<float>(y)));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const Vec2 p = ToInterface(box_, {e.tfinger.x * w, e.tfinger.y * h});
        const int id = FingerId(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) ui::Input::PointerDown(id, p);
        if (e.type == SDL_FINGERMOTION) ui::Input::PointerMove(id, p);
        if (e.type == SDL_FINGERUP) {
          ui::Input::PointerUp(id, p);
          fingers_.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat) {
          if (auto k = KeyFor(e.key.keysym.sym)) ui::Input::KeyDown(*k);
        }
        break;
      case SDL_KEYUP:
        if (auto k = KeyFor(e.key.keysym.sym)) ui::Input::KeyUp(*k);
        break;
      case SDL_TEXTINPUT:
        ui::Input::TextInput(e.text.text);
        break;
      default:
        break;
    }
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  WindowOptions options_;
  detail::SdlDraw draw_;
  ui::UiRuntime runtime_;
  std::map<SDL_FingerID, int> fingers_;
  // The bars beside or above the interface: darker than any scene's backdrop.
  static constexpr SDL_Color kBar{0x1e, 0x14, 0x10, 0xff};
  WindowRect box_{};
  float pixelScale_ = 1.f;
  bool closed_ = false;
  bool vsync_ = false;
  Uint64 lastPresent_ = 0;
};

// The first display's area clear of panels and docks.
WindowRect UsableBounds() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) r = {0, 0, 1280, 1024};
  }
  return {r.x, r.y, r.w, r.h};
}

void SetIcon(SDL_Window* window, const PixelImage& icon) {
  if (icon.empty()) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels().data()), icon.width(),
                                         icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Backend> {
    const std::string reason = what + ": " + SDL_GetError();
    Log::Error("Window: {}", reason);
    if (error) *error = reason;
    return nullptr;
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
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  const WindowRect place = PlaceWindow(UsableBounds(), options.width, options.height);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("cannot open a window");
  SetIcon(window, options.icon);
  const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return fail("cannot create a renderer");
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::Info("Window: {}x{} at {},{} with the {} renderer", place.width, place.height, place.x, place.y,
            info.name ? info.name : "?");
  auto backend = std::make_unique<WindowBackend>(window, renderer, options);
  backend->SetVsync((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
  return backend;
}

}  // namespace engine::render
