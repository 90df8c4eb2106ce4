#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine::ui {

class RectTransform;

// A surface of interface objects drawn together. Root canvases cover the
// screen; they draw in rising sorting order (ties in the order they were
// enabled). A canvas below another one draws with its parent unless it
// overrides the sorting, which lifts it and its children to its own order.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";
  // Reference units at the bottom of the screen that this root canvas takes
  // for itself while it is enabled (a banner): the other root canvases are
  // placed in the screen above that strip, so nothing of theirs lies under it.
  float reservesBottom = 0.f;
  // Placed on the whole screen, the reserved strip included (a full-screen ad).
  bool coversReserved = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The order the canvas draws and takes input at.
  int EffectiveSortingOrder() const;
  // Screen pixels per reference unit (of the root canvas).
  float scaleFactor();

  // Places every root canvas on the screen (size, position, scale).
  static void UpdateRootCanvases();
  // Screen pixels at the bottom that enabled canvases reserve (see reservesBottom).
  static float ReservedBottomPixels();
  // The list is reused by the next call.
  static const std::vector<Canvas*>& RootCanvasesInOrder();
  static const std::vector<Canvas*>& Enabled();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PlaceOnScreen();
  // The size in pixels of the part of the screen a root canvas is placed in:
  // the whole screen, or the part above the reserved strip.
  Vec2 AreaSize() const;
  bool TakesWholeScreen() const;
  std::uint64_t enableSequence_ = 0;
};

// Scales a root canvas to the screen. With ScaleWithScreenSize the scale
// blends, in log space, between matching the reference width (0) and the
// reference height (1).
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.f, 1920.f};
  float matchWidthOrHeight = 0.f;
  float scaleFactor = 1.f;  // for ConstantPixelSize

  float ComputeScale(Vec2 screenSize) const;
};

// Fades a subtree and decides whether it takes input.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Marks a canvas that answers pointer rays. Every canvas answers them; the
// component exists so objects can add and remove it as scenes do.
class GraphicRaycaster : public Component {
 public:
  bool ignoreReversedGraphics = true;
};

// Clips the drawing and the pointer rays of its children to its rectangle.
class RectMask2D : public Component {};

}  // namespace engine::ui
