#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

struct RectOffset {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
};

// Per-child settings for layout groups.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.f;  // below 0: not set
  float preferredHeight = -1.f;
};

// Arranges the active children of its object, in child order, from the top
// left. Children keep their own sizes unless the group controls them.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now (the toolkit also does it every frame).
  virtual void Arrange() = 0;
  // The size the children need, padding included.
  virtual Vec2 PreferredSize() = 0;

 protected:
  // The active children that take part, in a list reused by the next call.
  const std::vector<RectTransform*>& LayoutChildren() const;
  // Puts a child's top-left corner at (x, y) below the top-left of this
  // rectangle, with the given size.
  static void PlaceChild(RectTransform* child, float x, float yFromTop, Vec2 size);
  static Vec2 ChildSize(RectTransform* child);

 private:
  mutable std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  void Arrange() override;
  Vec2 PreferredSize() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
  std::vector<RectTransform*> ordered_;
  std::vector<Vec2> sizes_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.f, 100.f};
  Vec2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange() override;
  Vec2 PreferredSize() override;
  // Columns and rows for `count` children in the current width.
  void GridShape(int count, int& columns, int& rows);
};

// Sizes its rectangle to what its layout group (or text) prefers.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
};

// Runs the layout of everything under the root canvases: placement from
// anchors, fitters and layout groups, top-down.
class LayoutRebuilder {
 public:
  static void RebuildAll();
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine::ui
