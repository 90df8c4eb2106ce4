/*
 * Works out where aligned text lies in its rectangle, in local units with y up, and the screen box
 * it covers. ScreenExtent uses the same two alignment functions as the drawing in Text, so the box
 * matches the drawn lines.
 */
#include "platform/ui/TextPlacement.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace engine::ui {

float FirstLineTop(TextAnchor alignment, const Rect& r, float textHeight) {
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so row 1 and column 2.
  const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
  if (row == 0) return r.y + r.height;
  // Text 40 high in a rectangle from 0 to 100 starts at 70, with 30 free above and below.
  if (row == 1) return r.y + (r.height + textHeight) * 0.5f;
  return r.y + textHeight;
}

float LineLeft(TextAnchor alignment, const Rect& r, float lineWidth) {
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  if (column == 1) return r.x + (r.width - lineWidth) * 0.5f;
  if (column == 2) return r.x + r.width - lineWidth;
  return r.x;
}

render::ScreenRect ScreenExtent(Text& text) {
  if (text.text.empty()) return {};
  const TextLayoutResult& l = text.layout();
  if (l.lines.empty()) return {};
  const Rect r = text.rectTransform()->rect();
  const float top = FirstLineTop(text.alignment, r, l.height);
  // Starts inside out, so the first line sets both edges.
  float left = r.x + r.width, right = r.x;
  for (const TextLayoutLine& line : l.lines) {
    const float x = LineLeft(text.alignment, r, line.width);
    left = std::min(left, x);
    right = std::max(right, x + line.width);
  }
  const Transform& t = text.gameObject()->transform();
  const Vec2 corners[4] = {t.TransformPoint({left, top}), t.TransformPoint({right, top}),
                           t.TransformPoint({left, top - l.height}),
                           t.TransformPoint({right, top - l.height})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  // Under rotation any corner can be the outermost.
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
