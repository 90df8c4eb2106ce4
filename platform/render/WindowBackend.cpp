#include <SDL.h>

#include <cstring>
#include <map>
#include <optional>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/render/Backend.h"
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
    draw_.Draw(runtime_.renderList(), ui::Screen::width(), ui::Screen::height(), runtime_.clearColor);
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

  bool Capture(PixelImage& out) override {
    UpdateScreenSize();
    const int w = ui::Screen::width(), h = ui::Screen::height();
    draw_.Draw(runtime_.BuildRenderList(), w, h, runtime_.clearColor);
    return draw_.ReadPixels(w, h, out);
  }

  Vec2 ScreenSize() const override { return ui::Screen::size(); }
  void Resize(int width, int height) override {
    SDL_SetWindowSize(window_, width, height);
    UpdateScreenSize();
  }
  bool IsHeadless() const override { return false; }

  void SetVsync(bool on) { vsync_ = on; }

 private:
  void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<float>(w) / ww : 1.f;
    if (w > 0 && h > 0 && (w != ui::Screen::width() || h != ui::Screen::height())) ui::Screen::SetSize(w, h);
  }

  // Window points to screen pixels (y up).
  Vec2 FromWindow(float x, float y) const { return ui::Input::Window(x * pixelScale_, y * pixelScale_); }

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
        const Vec2 p =
            ui::Input::Window(e.tfinger.x * ui::Screen::width(), e.tfinger.y * ui::Screen::height());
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
  float pixelScale_ = 1.f;
  bool closed_ = false;
  bool vsync_ = false;
  Uint64 lastPresent_ = 0;
};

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
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail("cannot open a window");
  const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return fail("cannot create a renderer");
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::Info("Window: {}x{} with the {} renderer", options.width, options.height, info.name ? info.name : "?");
  auto backend = std::make_unique<WindowBackend>(window, renderer, options);
  backend->SetVsync((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
  return backend;
}

}  // namespace engine::render
