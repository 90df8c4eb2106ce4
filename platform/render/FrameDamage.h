#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/render/RenderList.h"

namespace engine::render {

// How big a text run draws, for a backend that knows its fonts.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual Vec2 TextSize(const TextRun& run) = 0;
};

// Where a frame draws differently from the one on screen, so a window redraws
// just those parts (a walking figure over a still room) instead of the whole
// screen. Two lists with the same draws in the same order but moved, recoloured
// or retexted ones give a few rectangles around the changes (before and after);
// an empty result means the frames are the same.
class FrameDamage {
 public:
  // More separate rectangles than this are merged: each costs a pass over the list.
  static constexpr int kMaxRects = 8;

  // False when the lists differ in their draws themselves (one added, removed,
  // reordered, reclipped): the whole frame must be drawn.
  bool Find(const RenderList& before, const RenderList& now, TextMeasure& measure);
  const std::vector<ScreenRect>& rects() const { return rects_; }
  float Area() const;

 private:
  void Add(ScreenRect r);
  void Insert(ScreenRect r);

  std::vector<ScreenRect> rects_;
};

}  // namespace engine::render
