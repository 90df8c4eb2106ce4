#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

// A layout component's own settings, kept as the layout last saw them: the
// layout runs again when they, a rectangle or the hierarchy changed since.
class LayoutSettings {
 public:
  LayoutSettings();
  virtual ~LayoutSettings();
  LayoutSettings(const LayoutSettings&) = delete;
  LayoutSettings& operator=(const LayoutSettings&) = delete;

  // Whether any kept settings differ from the current ones; keeps the current ones.
  static bool AnyChanged();

 protected:
  // Whether this one's settings differ from the kept ones; keeps the current ones.
  virtual bool SettingsChanged() = 0;
  // Compares a value with the kept one and keeps it.
  template <class T>
  static bool Changed(T& kept, const T& now) {
    if (kept == now) return false;
    kept = now;
    return true;
  }
};

struct RectOffset {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
};

// Per-child settings for layout groups.
class LayoutElement : public Component, public LayoutSettings {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.f;  // below 0: not set
  float preferredHeight = -1.f;

 protected:
  bool SettingsChanged() override;

 private:
  struct Kept {
    bool enabled, ignoreLayout;
    float preferredWidth, preferredHeight;
    bool operator==(const Kept&) const = default;
  };
  Kept kept_{};
};

// Arranges the active children of its object, in child order, from the top
// left. Children keep their own sizes unless the group controls them.
class LayoutGroup : public Component, public LayoutSettings {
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
  bool SettingsChanged() override;

 private:
  mutable std::vector<RectTransform*> children_;
  struct Kept {
    bool enabled;
    float left, right, top, bottom;
    TextAnchor childAlignment;
    bool operator==(const Kept&) const = default;
  };
  Kept groupKept_{};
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
  bool SettingsChanged() override;

 private:
  struct Kept {
    float spacing;
    bool controlWidth, controlHeight, expandWidth, expandHeight, reverse;
    bool operator==(const Kept&) const = default;
  };
  Kept lineKept_{};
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

 protected:
  bool SettingsChanged() override;

 private:
  struct Kept {
    Vec2 cellSize, spacing;
    Corner startCorner;
    Axis startAxis;
    Constraint constraint;
    int constraintCount;
    bool operator==(const Kept&) const = default;
  };
  Kept gridKept_{};
};

// Sizes its rectangle to what its layout group (or text) prefers.
class ContentSizeFitter : public Component, public LayoutSettings {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();

 protected:
  bool SettingsChanged() override;

 private:
  // With the settings of the text it fits, whose size follows from them.
  struct Kept {
    bool enabled;
    FitMode horizontalFit, verticalFit;
    float fontSize, lineSpacing;
    bool bold, wrap, richText;
    bool operator==(const Kept&) const = default;
  };
  Kept kept_{};
  std::string keptText_;
};

// Runs the layout of everything under the root canvases: placement from
// anchors, fitters and layout groups, top-down. When no rectangle, setting or
// part of the hierarchy changed since a layout that changed nothing, it only
// places the rectangles that were moved directly.
class LayoutRebuilder {
 public:
  static void RebuildAll();
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  // How many times RebuildAll went over the canvas trees.
  static std::uint64_t FullPasses();

 private:
  static bool PlaceMovedOnly();
};

}  // namespace engine::ui
