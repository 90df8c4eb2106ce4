/*
 * Ties layout, input and drawing to an application's frame through two callbacks that the
 * constructor adds and the destructor removes. Layout is rebuilt before input is routed and again
 * before drawing, so both work with current rectangles.
 */
#include "platform/ui/UiRuntime.h"

#include <vector>

#include "platform/Application.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"

namespace engine::ui {
namespace {
UiRuntime* gCurrent = nullptr;
}

UiRuntime::UiRuntime(Application& app) : app_(app) {
  gCurrent = this;
  Input::Reset();
  art::EnsureDrawnArt();
  inputHook_ = app_.AddFrameCallback(FramePhase::Input, [] {
    LayoutRebuilder::RebuildAll();
    Input::ProcessQueue();
  });
  renderHook_ = app_.AddFrameCallback(FramePhase::Render, [this] {
    LayoutRebuilder::RebuildAll();
    if (buildEveryFrame) BuildRenderList();
  });
}

UiRuntime::~UiRuntime() {
  // The application may have ended or been replaced by now; comparing addresses first avoids
  // calling into a dead one.
  if (Application::Exists() && &Application::Current() == &app_) {
    app_.RemoveFrameCallback(inputHook_);
    app_.RemoveFrameCallback(renderHook_);
  }
  Input::Reset();
  // A runtime made later may have taken the slot, and then it keeps it.
  if (gCurrent == this) gCurrent = nullptr;
}

UiRuntime* UiRuntime::Current() { return gCurrent; }

const render::RenderList& UiRuntime::BuildRenderList() {
  LayoutRebuilder::RebuildAll();
  list_.Clear();
  CollectDrawOrder(entries_);
  for (const DrawEntry& e : entries_) {
    if (e.alpha <= 0.f) continue;
    if (e.clipped) list_.PushClip(e.clip);
    e.graphic->Populate(list_, e.alpha);
    if (e.clipped) list_.PopClip();
  }
  return list_;
}

}  // namespace engine::ui
