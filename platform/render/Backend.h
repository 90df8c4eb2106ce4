#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/PixelImage.h"
#include "platform/render/WindowFit.h"

namespace engine::render {

struct WindowOptions {
  // 0: the largest 9:16 window that fits the display (see PlaceWindow).
  int width = 0;
  int height = 0;
  std::string title = "Marigold Kitchen";
  PixelImage icon;  // none when empty
  bool vsync = true;
  int targetFrameRate = 60;  // paces Present when there is no vsync
  // On a software rasteriser that can show part of its back buffer, a frame
  // redraws and shows only what changed, without a swap (and its vsync).
  bool showChangedPartsOnly = true;
};

// What the main loop drives. Create the application first; the backend
// hooks the interface toolkit into it (and owns that hook):
//
//   while (backend->PumpEvents()) { app.RunFrame(dt); backend->Present(); }
class Backend {
 public:
  virtual ~Backend() = default;

  // Turns device events into input and lifecycle calls (quit, pause, focus,
  // resize). False once the window has closed or the application asked to quit.
  virtual bool PumpEvents() = 0;
  // Shows the frame (window) or does nothing (headless).
  virtual void Present() = 0;
  // Draws the current frame into `out` (headless: with the software renderer;
  // a window: the whole window with its bars).
  virtual bool Capture(PixelImage& out) = 0;
  // Writes a PNG of the current frame; false with a reason in `error`.
  bool Screenshot(const std::string& path, std::string* error = nullptr);
  // The game's screen: the part of the window the interface covers.
  virtual Vec2 ScreenSize() const = 0;
  // Changes the screen size and with it the canvas scaling (a window: the
  // window's size, which it letterboxes).
  virtual void Resize(int width, int height) = 0;
  virtual bool IsHeadless() const = 0;
  // Where the window is on the display (headless: the screen at 0, 0).
  virtual WindowRect WindowBounds() const = 0;
  // Frames put on screen so far; a window skips a frame that draws what it
  // already shows (headless: none are shown).
  virtual std::uint64_t FramesShown() const { return 0; }
};

// A resizable window drawn with SDL's renderer; the interface keeps its 9:16
// shape inside it with bars on the sides left over. Null (with the reason) when no
// display can be opened.
std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions& options = {}, std::string* error = nullptr);
// No window; frames are drawn with SDL's software renderer only for screenshots.
std::unique_ptr<Backend> MakeHeadlessBackend(int width = 540, int height = 960);

}  // namespace engine::render
