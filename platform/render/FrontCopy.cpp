/*
 * Shows parts of a frame by copying rectangles from the OpenGL back buffer to an X11 window,
 * without a swap. Open returns an object only when the renderer, window system, rasteriser and GLX
 * extension all fit, and null otherwise. Follow presents a whole frame and records its size; Show
 * copies the changed parts and, if the X server reports an error, resets that size and returns
 * false. XErrorWatch keeps such an error from ending the process.
 */
#include "platform/render/detail/FrontCopy.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/Log.h"

namespace engine::render::detail {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
using CopySubBuffer = void (*)(Display*, XID, int x, int y, int width, int height);

bool IsSoftwareRasteriser(std::string_view name) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (name.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

// Matches whole names in the space-separated list: a longer name that merely starts with the
// wanted one is passed over and the search goes on.
bool HasExtension(std::string_view list, std::string_view name) {
  for (std::size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
  }
  return false;
}

// While it lives, an X error on `display` is noted instead of ending the
// process (Xlib's own handler exits). Xlib is reached through the library SDL
// already loaded, so the game does not link it.
class XErrorWatch {
 public:
  explicit XErrorWatch(Display* display) : display_(display) {
    if (!Xlib().setHandler) return;
    // Reset here because the flag is shared by all watches and could still hold an earlier error.
    failed_ = false;
    previous_ = Xlib().setHandler(&Note);
  }
  XErrorWatch(const XErrorWatch&) = delete;
  XErrorWatch& operator=(const XErrorWatch&) = delete;
  ~XErrorWatch() {
    if (Xlib().setHandler) Xlib().setHandler(previous_);
  }
  // Waits for the server to answer everything sent so far.
  bool Failed() {
    // X errors arrive asynchronously, so the flag means nothing until the server has caught up.
    // The 0 keeps queued events for SDL to read.
    if (Xlib().sync) Xlib().sync(display_, 0);
    return failed_;
  }

 private:
  using Handler = int (*)(Display*, XErrorEvent*);
  struct Functions {
    Handler (*setHandler)(Handler) = nullptr;
    int (*sync)(Display*, int) = nullptr;
  };
  static const Functions& Xlib() {
    static const Functions functions = [] {
      Functions f;
      if (void* lib = SDL_LoadObject("libX11.so.6")) {
        f.setHandler = reinterpret_cast<Handler (*)(Handler)>(SDL_LoadFunction(lib, "XSetErrorHandler"));
        f.sync = reinterpret_cast<int (*)(Display*, int)>(SDL_LoadFunction(lib, "XSync"));
        // Without XSync an error could arrive after the old handler is back, so no handler is
        // installed at all and Failed stays false.
        if (!f.sync) f.setHandler = nullptr;
      }
      return f;
    }();
    return functions;
  }
  static int Note(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }

  // Static because Xlib calls a plain function with no user data. The handler is process-wide too,
  // so watches must not overlap.
  static inline bool failed_ = false;
  Display* display_;
  Handler previous_ = nullptr;
};

}  // namespace

std::unique_ptr<FrontCopy> FrontCopy::Open(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
    return nullptr;
  SDL_SysWMinfo wm;
  // SDL reads this version to know which layout of the struct the caller was built with, so it
  // must be set before the call.
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  // The renderer made its context current when it was created.
  using GetString = const unsigned char* (*)(unsigned);
  using QueryExtensions = const char* (*)(Display*, int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto queryExtensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  void* copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
  // A function address alone does not prove support, so the extension list is checked as well
  // below.
  if (!getString || !queryExtensions || !copy) return nullptr;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  Display* display = wm.info.x11.display;
  const char* extensions = queryExtensions(display, DefaultScreen(display));
  if (!name || !extensions || !IsSoftwareRasteriser(name) ||
      !HasExtension(extensions, "GLX_MESA_copy_sub_buffer"))
    return nullptr;
  Log::Info("Window: {} draws in software; frames copy only what changed to the window", name);
  return std::unique_ptr<FrontCopy>(
      new FrontCopy(display, wm.info.x11.window, reinterpret_cast<Untyped>(copy)));
}

void FrontCopy::Follow(SDL_Renderer* renderer, int width, int height) {
  SDL_RenderPresent(renderer);
  width_ = width;
  height_ = height;
}

bool FrontCopy::Show(SDL_Renderer* renderer, std::span<const SDL_Rect> rects, int width, int height) {
  // SDL batches its draw calls; without the flush the copies could take a back buffer that lacks
  // the latest ones.
  SDL_RenderFlush(renderer);
  const auto copy = reinterpret_cast<CopySubBuffer>(copy_);
  const SDL_Rect output{0, 0, width, height};
  // Must exist before the first copy, so that errors from all of them are caught.
  XErrorWatch watch(static_cast<Display*>(display_));
  for (const SDL_Rect& rect : rects) {
    // The X server refuses a copy reaching past the window.
    SDL_Rect part{};
    // Rectangles wholly outside are skipped, others trimmed. With height 960, a part at y 100 that
    // is 50 high is copied from row 960 - 100 - 50 = 810.
    if (!SDL_IntersectRect(&rect, &output, &part)) continue;
    // GL counts rows from the bottom.
    copy(static_cast<Display*>(display_), window_, part.x, height - part.y - part.h, part.w, part.h);
  }
  // Checked once after the loop, since each check waits for a round trip to the server.
  if (watch.Failed()) {
    Log::Warning("Window: the X server refused a partial copy; the frame is shown whole");
    // Forgets the size recorded by Follow, as the window may now hold only some of the parts.
    width_ = height_ = 0;
    return false;
  }
  return true;
}

}  // namespace engine::render::detail
