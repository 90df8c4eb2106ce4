#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/render/RenderList.h"
#include "platform/ui/DrawOrder.h"

namespace engine {
class Application;
}

namespace engine::ui {

// Hooks the interface toolkit into an application's frame: in the Input
// phase the layout is brought up to date and the queued input is routed; in
// the Render phase the layout runs again and, when asked, the frame's draw
// list is built. One exists per application run (the backends make it; tests
// may make their own). It also draws the art atlases on first use.
class UiRuntime {
 public:
  explicit UiRuntime(Application& app);
  ~UiRuntime();
  UiRuntime(const UiRuntime&) = delete;
  UiRuntime& operator=(const UiRuntime&) = delete;

  static UiRuntime* Current();

  // Lays out and draws every canvas into the list.
  const render::RenderList& BuildRenderList();
  const render::RenderList& renderList() const { return list_; }

  // A window draws every frame; headless only for a screenshot.
  bool buildEveryFrame = false;
  Color clearColor = Color::FromRgb(0x3b2a22);

 private:
  Application& app_;
  std::uint64_t inputHook_ = 0;
  std::uint64_t renderHook_ = 0;
  render::RenderList list_;
  std::vector<DrawEntry> entries_;
};

}  // namespace engine::ui
