/*
 * Compares two render lists and collects the screen areas where they differ. Find first makes sure
 * both lists have the same structure, then walks the commands and passes the bounds of each
 * changed triangle or text to Add. Add pads them to whole pixels and Insert merges them into
 * rects_, which stays free of overlaps and within kMaxRects.
 */
#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// A margin around each change for the pixels a shape's edge may touch.
constexpr float kMargin = 2.f;

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely share an edge count as overlapping and get merged.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

float AreaOf(const ScreenRect& r) { return r.width * r.height; }

ScreenRect Triangle(const RenderList& list, int first) {
  const auto& v = list.vertices();
  const auto& idx = list.indices();
  Vec2 lo = v[idx[first]].position, hi = lo;
  for (int k = 1; k < 3; ++k) {
    const Vec2 p = v[idx[first + k]].position;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// One index list serves both frames, because Find has already checked that their indices are
// equal.
bool SameTriangle(const RenderList& a, const RenderList& b, int first) {
  const auto& idx = a.indices();
  for (int k = 0; k < 3; ++k) {
    if (!(a.vertices()[idx[first + k]] == b.vertices()[idx[first + k]])) return false;
  }
  return true;
}

// Text runs are placed by their top-left corner; the rectangle is y up.
ScreenRect TextBox(const TextRun& run, TextMeasure& measure) {
  const Vec2 size = measure.TextSize(run);
  return {run.topLeft.x, run.topLeft.y - size.y, size.x, size.y};
}

}  // namespace

bool FrameDamage::Find(const RenderList& before, const RenderList& now, TextMeasure& measure) {
  // Cleared first, so a false result leaves no rectangles from an earlier frame.
  rects_.clear();
  if (before.vertices().size() != now.vertices().size() || before.texts().size() != now.texts().size() ||
      before.commands() != now.commands() || before.indices() != now.indices()) {
    return false;
  }
  for (const DrawCommand& c : now.commands()) {
    // The commands are equal in both frames, so one clip holds for the old and the new position.
    auto add = [&](ScreenRect r) { Add(c.clipped ? r.Intersect(c.clip) : r); };
    if (c.kind == CommandKind::Text) {
      const TextRun& a = before.texts()[c.text];
      const TextRun& b = now.texts()[c.text];
      // The union covers the old place, which must be erased, as well as the new one.
      if (!(a == b)) add(Union(TextBox(a, measure), TextBox(b, measure)));
      continue;
    }
    for (int i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
      if (!SameTriangle(before, now, i)) add(Union(Triangle(before, i), Triangle(now, i)));
    }
  }
  return true;
}

// The rectangles never overlap, so the plain sum counts no area twice.
float FrameDamage::Area() const {
  float area = 0.f;
  for (const ScreenRect& r : rects_) area += AreaOf(r);
  return area;
}

void FrameDamage::Add(ScreenRect r) {
  if (r.width <= 0.f || r.height <= 0.f) return;
  // The extra 1 makes up for rounding the corner down. A change from x 10.5 to 14.5 needs 8.5 to
  // 16.5 with its margin: the corner becomes 8 and the width 9, reaching 17, where a width of 8
  // would stop at 16.
  Insert({std::floor(r.x - kMargin), std::floor(r.y - kMargin), std::ceil(r.width + 2.f * kMargin) + 1.f,
          std::ceil(r.height + 2.f * kMargin) + 1.f});
}

void FrameDamage::Insert(ScreenRect r) {
  // Overlapping rectangles become one, so no pixel is drawn twice.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (!Overlap(rects_[i], r)) continue;
      r = Union(rects_[i], r);
      rects_[i] = rects_.back();
      rects_.pop_back();
      merged = true;
      // The grown rectangle may now touch ones already passed, so the search starts over.
      break;
    }
  }
  if (static_cast<int>(rects_.size()) < kMaxRects) {
    rects_.push_back(r);
    return;
  }
  // Too many: grow the one that grows least (its union overlaps no other, or
  // the next Add merges them).
  std::size_t best = 0;
  // Negative means no candidate has been tried yet.
  float growth = -1.f;
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    const float g = AreaOf(Union(rects_[i], r)) - AreaOf(rects_[i]);
    if (growth < 0.f || g < growth) {
      growth = g;
      best = i;
    }
  }
  const ScreenRect grown = Union(rects_[best], r);
  rects_[best] = rects_.back();
  rects_.pop_back();
  // One rectangle was just taken out, so this call finds room in the list and does not recurse
  // further.
  Insert(grown);
}

}  // namespace engine::render
