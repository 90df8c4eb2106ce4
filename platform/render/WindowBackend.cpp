#include <SDL.h>

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/render/Backend.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/Sprite.h"
#include "platform/render/WindowFit.h"
#include "platform/render/detail/FrontCopy.h"
#include "platform/render/detail/SdlDraw.h"
#include "platform/render/detail/WindowSetup.h"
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
    if (options.showChangedPartsOnly) frontCopy_ = detail::FrontCopy::Open(window, renderer);
    UpdateScreenSize();
  }

  ~WindowBackend() override {
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }

  bool PumpEvents() override {
    Application& app = Application::Current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, app);
    return !closed_ && !app.QuitRequested();
  }

  // Shows the frame only when it differs from the one on screen (or the
  // window lost its pixels); otherwise sleeps until an event or the next tick.
  // A frame where a few things moved over a still screen redraws just around
  // them: into the back buffer that keeps the last frame where the driver can
  // show part of it (FrontCopy), else into a texture that keeps it.
  void Present() override {
    UpdateScreenSize();
    const bool kept = !frontCopy_ && KeepFrame();  // a new texture asks for a whole redraw
    const RenderList& list = runtime_.renderList();
    const std::uint64_t atlases = AtlasVersions();
    const bool whole = mustRedraw_ || atlases != shownAtlases_ || !(box_ == shownBox_) ||
                       !(runtime_.clearColor == shownClear_) || !damage_.Find(shown_, list, draw_);
    if (!whole && damage_.rects().empty()) {
      const double left = pacer_.SecondsLeft(FrameRate());
      if (left > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000.0));
      pacer_.Pace(true, 0);
      return;
    }
    // Past half the screen one pass over everything is cheaper than several.
    const bool part = !whole && damage_.Area() < 0.5f * static_cast<float>(box_.width * box_.height);
    const std::span<const ScreenRect> regions =
        part ? std::span<const ScreenRect>(damage_.rects()) : std::span<const ScreenRect>();
    bool swapped = true;
    if (frontCopy_) {
      ShowChangedParts(list, regions);
      swapped = false;
    } else if (kept) {
      SDL_SetRenderTarget(renderer_, frame_);
      draw_.Draw(list, box_.width, box_.height, runtime_.clearColor, regions);
      SDL_SetRenderTarget(renderer_, nullptr);
      ShowFrame();
    } else {
      DrawLetterboxed(list);
    }
    if (swapped) SDL_RenderPresent(renderer_);
    shown_ = list;
    shownAtlases_ = atlases;
    shownBox_ = box_;
    shownClear_ = runtime_.clearColor;
    mustRedraw_ = false;
    ++framesShown_;
    pacer_.Pace(vsync_ && swapped, FrameRate());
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
  std::uint64_t FramesShown() const override { return framesShown_; }
  WindowRect WindowBounds() const override {
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
  }

  void SetVsync(bool on) { vsync_ = on; }

 private:
  // The application's frame rate when it sets one, else the window's.
  static std::uint64_t AtlasVersions() {
    std::uint64_t sum = 0;
    for (int i = 0; i < Sprites::AtlasCount(); ++i) {
      if (const SpriteAtlas* atlas = Sprites::AtlasById(i))
        sum += static_cast<std::uint64_t>(atlas->version()) + 1;
    }
    return sum;
  }

  int FrameRate() const {
    const int app = Application::Current().targetFrameRate;
    return app > 0 ? app : options_.targetFrameRate;
  }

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

  // A texture the size of the interface holding the frame; false when the
  // renderer cannot draw into one (the frame is then drawn whole each time).
  bool KeepFrame() {
    if (frame_ && frameWidth_ == box_.width && frameHeight_ == box_.height) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_) || box_.width <= 0 || box_.height <= 0) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box_.width,
                               box_.height);
    if (!frame_) return false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    frameWidth_ = box_.width;
    frameHeight_ = box_.height;
    mustRedraw_ = true;  // a new texture holds nothing yet
    return true;
  }

  void ShowFrame() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBar.r, kBar.g, kBar.b, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect box{box_.x, box_.y, box_.width, box_.height};
    SDL_RenderCopy(renderer_, frame_, nullptr, &box);
  }

  // Draws `regions` of the interface (all of the window when there are none)
  // into the back buffer, which still holds the frame on screen, and copies
  // just them to the window.
  // After a size change the back buffer is first swapped to follow the
  // window, then the frame is drawn whole; when the X server refuses the copy
  // the frame is swapped in instead.
  void ShowChangedParts(const RenderList& list, std::span<const ScreenRect> regions) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    copied_.clear();
    if (!frontCopy_->Fits(w, h)) {
      frontCopy_->Follow(renderer_, w, h);
      regions = {};
    }
    if (regions.empty()) {
      DrawLetterboxed(list);
      copied_.push_back({0, 0, w, h});
    } else {
      const SDL_Rect viewport{box_.x, box_.y, box_.width, box_.height};
      SDL_RenderSetViewport(renderer_, &viewport);
      draw_.Draw(list, box_.width, box_.height, runtime_.clearColor, regions);
      SDL_RenderSetViewport(renderer_, nullptr);
      for (const ScreenRect& r : regions) {
        SDL_Rect pixels = detail::SdlDraw::PixelRect(r, box_.height);
        pixels.x += box_.x;
        pixels.y += box_.y;
        copied_.push_back(pixels);
      }
    }
    if (frontCopy_->Show(renderer_, copied_, w, h)) return;
    DrawLetterboxed(list);
    SDL_RenderPresent(renderer_);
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
  Vec2 FromWindow(float x, float y) const { return ToInterface(box_, {x * pixelScale_, y * pixelScale_}); }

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
      case SDL_RENDER_TARGETS_RESET:
        mustRedraw_ = true;  // the kept frame lost its pixels
        break;
      case SDL_RENDER_DEVICE_RESET:
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        mustRedraw_ = true;
        break;
      case SDL_QUIT:
        closed_ = true;
        app.Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            mustRedraw_ = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
            mustRedraw_ = true;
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
            mustRedraw_ = true;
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
  std::unique_ptr<detail::FrontCopy> frontCopy_;  // null: frames are swapped in
  std::vector<SDL_Rect> copied_;
  SDL_Texture* frame_ = nullptr;  // what the window shows, kept between frames
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  FrameDamage damage_;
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
  detail::FramePacer pacer_;
  RenderList shown_;  // what the window shows now
  std::uint64_t shownAtlases_ = 0;
  WindowRect shownBox_{};
  Color shownClear_;
  bool mustRedraw_ = true;
  std::uint64_t framesShown_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options, std::string* error) {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  if (!detail::OpenWindow(options, window, renderer, vsync, error)) return nullptr;
  auto backend = std::make_unique<WindowBackend>(window, renderer, options);
  backend->SetVsync(vsync);
  return backend;
}

}  // namespace engine::render
