/*
 * Collects a frame's geometry and text into flat arrays plus an ordered list of commands that
 * index into them. The order of commands is the drawing order, so merging happens just with the
 * last command. Each command takes a copy of the clip on top of the stack when it is made, so
 * later pushes and pops do not affect it.
 */
#include "platform/render/RenderList.h"

#include <algorithm>

namespace engine::render {

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
  const float x0 = std::max(x, o.x);
  const float y0 = std::max(y, o.y);
  const float x1 = std::min(x + width, o.x + o.width);
  const float y1 = std::min(y + height, o.y + o.height);
  // Disjoint rectangles give a zero size instead of a negative one: spans 0..10 and 20..30 give x0
  // = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void RenderList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  texts_.clear();
  clipStack_.clear();
}

// The caller must append its indices straight away, since a shared command covers one unbroken run
// of indices_. The returned reference holds until the next command is added.
DrawCommand& RenderList::CommandFor(int atlas, bool grayscale) {
  const bool clipped = !clipStack_.empty();
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    // Consecutive triangles on the same page and clip share one command.
    if (last.kind == CommandKind::Triangles && last.atlas == atlas && last.grayscale == grayscale &&
        last.clipped == clipped && (!clipped || last.clip == clipStack_.back())) {
      return last;
    }
  }
  DrawCommand c;
  c.atlas = atlas;
  c.grayscale = grayscale;
  c.clipped = clipped;
  if (clipped) c.clip = clipStack_.back();
  c.firstIndex = static_cast<int>(indices_.size());
  commands_.push_back(c);
  return commands_.back();
}

void RenderList::AddQuad(int atlas, const Vec2 corners[4], const Vec2 uvs[4], Color color, bool grayscale) {
  DrawCommand& c = CommandFor(atlas, grayscale);
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
  // Splits the quad along the diagonal from corner 0 to corner 2; both triangles keep the winding
  // of the corners.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  c.indexCount += 6;
}

void RenderList::AddFan(int atlas, const std::vector<Vertex>& fan, bool grayscale) {
  if (fan.size() < 3) return;
  DrawCommand& c = CommandFor(atlas, grayscale);
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), fan.begin(), fan.end());
  // Five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4, so nine indices.
  for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
    c.indexCount += 3;
  }
}

void RenderList::AddText(TextRun run) {
  if (run.utf8.empty() || run.pixelSize <= 0 || run.color.a <= 0.f) return;
  DrawCommand c;
  c.kind = CommandKind::Text;
  c.clipped = !clipStack_.empty();
  if (c.clipped) c.clip = clipStack_.back();
  c.text = static_cast<int>(texts_.size());
  texts_.push_back(std::move(run));
  commands_.push_back(c);
}

void RenderList::PushClip(const ScreenRect& rect) {
  // Stores the intersection with the enclosing clip, so the top entry alone describes the whole
  // nesting.
  clipStack_.push_back(clipStack_.empty() ? rect : clipStack_.back().Intersect(rect));
}

void RenderList::PopClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace engine::render
