/*
 * Keeps a rectangle's anchored position and its transform's local position in agreement. Setters
 * first take in any direct move of the transform, then change the shape and write the resulting
 * position back. Sizes are derived from the parent's on demand and cached against a shape counter
 * shared by all rectangles and the hierarchy's version. A rectangle driven by its canvas takes no
 * part in the position exchange.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace engine::ui {
namespace {

std::uint64_t gShapeVersion = 0;

RectTransform* ParentRect(const GameObject* go) {
  GameObject* p = go->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void RectTransform::Reshaped() { ++gShapeVersion; }

std::uint64_t RectTransform::ShapeVersion() { return gShapeVersion; }

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  return go->AddComponent<RectTransform>();
}

// Without a parent rectangle the size is zero, so anchors add nothing to size or position.
Vec2 RectTransform::ParentSize() const {
  const RectTransform* p = ParentRect(gameObject());
  return p ? p->size() : Vec2{};
}

Vec2 RectTransform::ParentPivotOffset() const {
  const RectTransform* p = ParentRect(gameObject());
  return p ? p->rect().min() : Vec2{};
}

// Local positions start at the parent's pivot, hence the offset to its lower-left corner. In a 200
// by 100 parent with a centred pivot, anchors at (0, 1) give (-100, -50) + (0, 100) = (-100, 50),
// the top-left corner.
Vec2 RectTransform::AnchorReference() const {
  const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_).Scaled(pivot_);
  return ParentPivotOffset() + ParentSize().Scaled(anchor);
}

// A local position that differs from written_ was set by someone else and becomes the new anchored
// position. If they match, anchoredPosition_ stays, so after a parent's resize the next Write
// moves the rectangle along with its anchors.
void RectTransform::SyncFromTransform() const {
  if (drivenByCanvas_) return;
  const Vec2 local = gameObject()->transform().localPosition();
  if (!hasWritten_) {
    // Until the rectangle is first placed, the transform says where it is.
    referenceAtWrite_ = AnchorReference();
    anchoredPosition_ = local - referenceAtWrite_;
    written_ = local;
    hasWritten_ = true;
  } else if (local != written_) {
    // Moved directly (a tween, a drag, a new parent): place it where it now is.
    referenceAtWrite_ = AnchorReference();
    anchoredPosition_ = local - referenceAtWrite_;
    written_ = local;
  }
}

void RectTransform::Write() const {
  referenceAtWrite_ = AnchorReference();
  written_ = referenceAtWrite_ + anchoredPosition_;
  hasWritten_ = true;
  Transform& t = gameObject()->transform();
  t.WatchMoves();
  t.SetLocalPosition(written_);
}

Vec2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

// Syncing must come first, or Write would undo a direct move.
void RectTransform::Apply() const {
  if (drivenByCanvas_) return;
  SyncFromTransform();
  Write();
}

// Does not sync, as the new value replaces any direct move.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  if (drivenByCanvas_) return;
  anchoredPosition_ = v;
  Write();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // Takes in a direct move while the old anchors still hold. Left until Apply, it would be
  // measured from the new ones.
  SyncFromTransform();
  Reshape(anchorMin_, v);
  Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  SyncFromTransform();
  Reshape(anchorMax_, v);
  Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SyncFromTransform();
  Reshape(anchorMin_, min);
  Reshape(anchorMax_, max);
  Apply();
}

void RectTransform::SetPivot(Vec2 v) {
  SyncFromTransform();
  Reshape(pivot_, v);
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  SyncFromTransform();
  Reshape(sizeDelta_, v);
  Apply();
}

// With one point as anchor and pivot, size is the full size: (1, 1) and position (-10, -10) put
// the top-right corner 10 inside the parent's.
void RectTransform::Place(Vec2 anchorAndPivot, Vec2 anchoredPosition, Vec2 size) {
  SyncFromTransform();
  Reshape(anchorMin_, anchorAndPivot);
  Reshape(anchorMax_, anchorAndPivot);
  Reshape(pivot_, anchorAndPivot);
  Reshape(sizeDelta_, size);
  SetAnchoredPosition(anchoredPosition);
}

// The arguments are margins. In a parent 400 wide, left 20 and right 60 give a width of 400 - 80 =
// 320 and a centre shifted by -20.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  SyncFromTransform();
  Reshape(anchorMin_, Vec2{0.f, 0.f});
  Reshape(anchorMax_, Vec2{1.f, 1.f});
  Reshape(pivot_, Vec2{0.5f, 0.5f});
  Reshape(sizeDelta_, Vec2{-(left + right), -(bottom + top)});
  SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

// Subtracts what the anchors already contribute: for width 300 in a parent of 400 with anchors 0
// to 1, sizeDelta.x becomes -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vec2 parent = ParentSize();
  if (axis == Axis::Horizontal) {
    SetSizeDelta({size - parent.x * (anchorMax_.x - anchorMin_.x), sizeDelta_.y});
  } else {
    SetSizeDelta({sizeDelta_.x, size - parent.y * (anchorMax_.y - anchorMin_.y)});
  }
}

Rect RectTransform::rect() const {
  // The size follows the parents' up to the canvas: worked out once per change.
  if (rectShape_ == gShapeVersion && rectStructure_ == GameObject::StructureVersion()) return rect_;
  Vec2 size = sizeDelta_;
  // For a canvas-driven rectangle, sizeDelta_ alone is the size.
  if (!drivenByCanvas_) size += ParentSize().Scaled(anchorMax_ - anchorMin_);
  // The pivot is the local origin: 100 by 40 with pivot (0.5, 0) gives x -50, y 0.
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  rectShape_ = gShapeVersion;
  rectStructure_ = GameObject::StructureVersion();
  return rect_;
}

// The order is lower left, lower right, upper right, upper left in local space.
void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  const Rect r = rect();
  const Transform& t = gameObject()->transform();
  out[0] = t.TransformPoint({r.x, r.y});
  out[1] = t.TransformPoint({r.x + r.width, r.y});
  out[2] = t.TransformPoint({r.x + r.width, r.y + r.height});
  out[3] = t.TransformPoint({r.x, r.y + r.height});
}

Vec2 RectTransform::WorldCenter() const { return gameObject()->transform().TransformPoint(rect().center()); }

// Compares all four corners, since a rotated or flipped transform can make any of them the
// outermost.
render::ScreenRect RectTransform::ScreenBounds() const {
  Vec2 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  return gameObject()->transform().InverseTransformPoint(screen);
}

// Tests in local space, so a rotated rectangle is hit by its real shape and not by its
// ScreenBounds.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

}  // namespace engine::ui
