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

bool HasExtension(std::string_view list, std::string_view name) {
  for (std::size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<FrontCopy> FrontCopy::Open(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
    return nullptr;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  // The renderer made its context current when it was created.
  using GetString = const unsigned char* (*)(unsigned);
  using QueryExtensions = const char* (*)(Display*, int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto queryExtensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  void* copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
  if (!getString || !queryExtensions || !copy) return nullptr;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  Display* display = wm.info.x11.display;
  const char* extensions = queryExtensions(display, DefaultScreen(display));
  if (!name || !extensions || !IsSoftwareRasteriser(name) ||
      !HasExtension(extensions, "GLX_MESA_copy_sub_buffer"))
    return nullptr;
  Log::Info("Window: {} draws in software; frames copy only what changed to the window", name);
  return std::unique_ptr<FrontCopy>(new FrontCopy(display, wm.info.x11.window, reinterpret_cast<Untyped>(copy)));
}

void FrontCopy::Show(SDL_Renderer* renderer, std::span<const SDL_Rect> rects, int width, int height) {
  SDL_RenderFlush(renderer);
  const auto copy = reinterpret_cast<CopySubBuffer>(copy_);
  const SDL_Rect output{0, 0, width, height};
  for (const SDL_Rect& rect : rects) {
    // The X server refuses a copy reaching past the window, and the whole
    // game with it.
    SDL_Rect part{};
    if (!SDL_IntersectRect(&rect, &output, &part)) continue;
    // GL counts rows from the bottom.
    copy(static_cast<Display*>(display_), window_, part.x, height - part.y - part.h, part.w, part.h);
  }
}

}  // namespace engine::render::detail
