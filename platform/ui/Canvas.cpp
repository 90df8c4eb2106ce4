/*
 * Keeps the list of enabled canvases and fits each active root canvas to the screen area left to
 * it. Enabling a canvas adds it to the list and, for a root, places it at once; UpdateRootCanvases
 * repeats the placement so later changes of screen size, scale or reserved space take effect.
 * Nested canvases take their scale from the root, and a canvas that reserves a bottom strip
 * shrinks the area of those that do not take the whole screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace engine::ui {
namespace {

std::vector<Canvas*>& EnabledList() {
  static std::vector<Canvas*> list;
  return list;
}
// Grows with each enable, so a canvas enabled again moves behind its equals in the root order.
std::uint64_t gEnableCounter = 0;

// The search starts at the parent object, so a canvas does not find itself.
Canvas* ParentCanvas(const GameObject* go) {
  GameObject* p = go->parent();
  return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  // Sizes of zero or less have no usable logarithm; 1 is also a valid divisor for PlaceOnScreen.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
    return 1.f;
  const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms weighs doubling and halving equally. With reference 1080x1920 and screen
  // 2160x1920 the ratios are 2 and 1: match 0 gives 2, match 1 gives 1, and 0.5 gives about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const { return ParentCanvas(gameObject()) == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = ParentCanvas(c->gameObject())) c = p;
  return c;
}

// A canvas with order 5 and no override under a root with order 2 yields 2. The root's order
// counts even without its override flag.
int Canvas::EffectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    const Canvas* p = ParentCanvas(c->gameObject());
    if (!p) break;
    c = p;
  }
  return c->sortingOrder;
}

float Canvas::scaleFactor() {
  Canvas* root = rootCanvas();
  auto* scaler = root->GetComponent<CanvasScaler>();
  return scaler ? scaler->ComputeScale(root->AreaSize()) : 1.f;
}

bool Canvas::TakesWholeScreen() const { return coversReserved || reservesBottom > 0.f; }

Vec2 Canvas::AreaSize() const {
  const Vec2 screen = Screen::size();
  if (TakesWholeScreen()) return screen;
  return {screen.x, std::max(screen.y - ReservedBottomPixels(), 1.f)};
}

// Strips overlap instead of adding up: 50 and 80 pixels reserve 80. On a screen 1000 high, a
// request for 300 is cut to 250.
float Canvas::ReservedBottomPixels() {
  float reserved = 0.f;
  for (Canvas* c : EnabledList()) {
    if (c->reservesBottom <= 0.f || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    auto* scaler = c->GetComponent<CanvasScaler>();
    const float scale = scaler ? scaler->ComputeScale(Screen::size()) : 1.f;
    reserved = std::max(reserved, c->reservesBottom * scale);
  }
  // The scene keeps most of the screen, whatever a banner asks.
  return std::min(reserved, Screen::size().y * 0.25f);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  enableSequence_ = ++gEnableCounter;
  EnabledList().push_back(this);
  if (isRootCanvas()) PlaceOnScreen();
}

void Canvas::OnDisable() {
  auto& list = EnabledList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Harmless after an earlier OnDisable, as erasing an absent canvas changes nothing.
void Canvas::OnDestroy() { OnDisable(); }

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }

void Canvas::PlaceOnScreen() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  const float scale = scaleFactor();
  const Vec2 area = AreaSize();
  const float bottom = Screen::size().y - area.y;
  RectTransform::Reshape(rt->drivenByCanvas_, true);
  RectTransform::Reshape(rt->anchorMin_, Vec2{0.f, 0.f});
  RectTransform::Reshape(rt->anchorMax_, Vec2{0.f, 0.f});
  RectTransform::Reshape(rt->pivot_, Vec2{0.5f, 0.5f});
  // Both anchors sit at one point, so this is the full size, in unscaled units: 2160 pixels at
  // scale 2 become 1080.
  RectTransform::Reshape(rt->sizeDelta_, area / scale);
  Transform& t = gameObject()->transform();
  t.SetLocalRotation(0.f);
  t.SetLocalScale({scale, scale});
  // The pivot is the centre. With 250 of 1000 pixels reserved, the area is 750 high and its centre
  // lies at 250 + 375 = 625.
  t.SetPosition({area.x * 0.5f, bottom + area.y * 0.5f});
}

// The returned list is shared and refilled by the next call, so don't hold it across one.
const std::vector<Canvas*>& Canvas::RootCanvasesInOrder() {
  static std::vector<Canvas*> roots;
  roots.clear();
  for (Canvas* c : EnabledList()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  // Enable sequences are unique, so the order is total and an in-place sort
  // (which, unlike a stable one, allocates nothing) keeps it exact.
  std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSequence_ < b->enableSequence_;
  });
  return roots;
}

void Canvas::UpdateRootCanvases() {
  for (Canvas* c : EnabledList()) {
    // A canvas moved under another one is laid out like any rectangle again.
    if (!c->isRootCanvas()) {
      if (auto* rt = c->GetComponent<RectTransform>()) RectTransform::Reshape(rt->drivenByCanvas_, false);
    }
  }
  for (Canvas* c : RootCanvasesInOrder()) c->PlaceOnScreen();
}

}  // namespace engine::ui
