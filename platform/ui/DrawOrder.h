#pragma once

#include <vector>

#include "platform/render/RenderList.h"

namespace engine::ui {

class Graphic;

// One enabled graphic as the canvases draw it, with what its parents decide.
struct DrawEntry {
  Graphic* graphic = nullptr;
  float alpha = 1.f;           // product of the canvas groups above it
  bool blocksRaycasts = true;  // every canvas group above it blocks rays
  int sortingOrder = 0;
  bool clipped = false;
  render::ScreenRect clip;  // rectangle masks above it, intersected
};

// Every graphic of the active canvases, back to front: canvases by sorting
// order (a sorting override lifts a subtree), then hierarchy order.
void CollectDrawOrder(std::vector<DrawEntry>& out);

}  // namespace engine::ui
