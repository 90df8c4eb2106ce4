#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/RenderList.h"

namespace engine::ui {

// A rectangle in an object's local units: position of its bottom-left corner
// relative to the pivot, and its size.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr bool operator==(const Rect&) const = default;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class Axis { Horizontal = 0, Vertical = 1 };

// The rectangle of an interface object, placed inside its parent's rectangle
// by anchors (fractions of the parent), a pivot (fraction of itself), an
// anchored position (pivot offset from the anchor point) and a size delta
// (size beyond the anchors' span). The object's transform holds the result,
// so moving the transform (a tween, a drag) moves the anchored position too.
// Local units are y up; under a root canvas they are reference pixels.
class RectTransform : public Component {
 public:
  // A new object with a rectangle, under `parent`.
  static RectTransform* Create(std::string name, GameObject* parent = nullptr);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  // Anchors and pivot at `point` of the parent with the given size and position.
  void Place(Vec2 anchorAndPivot, Vec2 anchoredPosition, Vec2 size);
  // Fills the parent, inset by the given margins.
  void Stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
  // Sets the size along one axis whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle relative to the pivot, in local units.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }

  // Corners in screen pixels, counter-clockwise from bottom-left.
  void GetWorldCorners(Vec2 out[4]) const;
  Vec2 WorldCenter() const;
  // The smallest screen-aligned box around the corners.
  render::ScreenRect ScreenBounds() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // A screen point in this rectangle's local units (pivot at 0, 0).
  Vec2 ScreenToLocal(Vec2 screen) const;

  // Writes the anchored placement into the transform; the toolkit calls it
  // each frame so a parent that changed size moves its children.
  void Apply() const;
  // Changes whenever any rectangle's anchors, pivot or size delta change.
  static std::uint64_t ShapeVersion();

 private:
  friend class Canvas;
  Vec2 AnchorReference() const;
  Vec2 ParentSize() const;
  Vec2 ParentPivotOffset() const;
  void SyncFromTransform() const;
  void Write() const;
  // Every rectangle's size may follow from this one's: the ones kept are stale.
  static void Reshaped();
  template <class T>
  static void Reshape(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Reshaped();
  }

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.f, 100.f};
  mutable Vec2 anchoredPosition_{};
  // What Apply last wrote, to notice when the transform was moved directly.
  mutable Vec2 written_{};
  mutable Vec2 referenceAtWrite_{};
  mutable bool hasWritten_ = false;
  bool drivenByCanvas_ = false;  // a root canvas sets its own size and placement
  // rect() as last worked out, kept while no rectangle's shape and no parent changed.
  mutable Rect rect_{};
  mutable std::uint64_t rectShape_ = ~std::uint64_t{0};
  mutable std::uint64_t rectStructure_ = ~std::uint64_t{0};
};

}  // namespace engine::ui
