/*
 * Builds pictures from distance functions. Each shape builder returns a closure holding copies of
 * its parameters, Union and Subtract wrap such closures into new ones, and Draw samples the result
 * at pixel centres and turns distance into coverage. Star, RegularPolygon and the tip of Heart all
 * end in Polygon, and DrawNumber paints cell by cell through RoundedBox and Draw. No state is kept
 * between calls, but Draw blends into the image, so later shapes cover earlier ones.
 */
#include "platform/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::art {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// 3 by 5 cells per digit, rows top to bottom.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"}};

}  // namespace

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Vec2::Distance(p, c) - r; };
}

Sdf Ellipse(Vec2 c, Vec2 r) {
  return [=](Vec2 p) {
    // Scaled circle distance: exact enough for drawing at icon sizes.
    const Vec2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    // Low along the longer axis: with radii 10 and 5, a point 12 right of the centre gives (1.2 -
    // 1) * 5 = 1, not 2. Both radii are divisors and must not be zero.
    return (q.Length() - 1.f) * std::min(r.x, r.y);
  };
}

Sdf RoundedBox(Vec2 c, Vec2 h, float radius) {
  return [=](Vec2 p) {
    // Folds the point into one quadrant, measured from the centre of the corner arc. With half
    // size 10 by 6 and radius 2, a point 11 to the right gives q = (3, -4), and the sum below is 3
    // + 0 - 2 = 1 pixel outside.
    const Vec2 q{std::abs(p.x - c.x) - h.x + radius, std::abs(p.y - c.y) - h.y + radius};
    const Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - radius;
  };
}

// Takes the nearest edge for the distance and counts edge crossings for the sign, so the points
// may run in either direction. It needs at least one point, and neighbours must differ because the
// squared edge length is a divisor.
Sdf Polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.f;
    // `j` trails `i` and starts at the last point, which brings in the closing edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const Vec2 e = v[j] - v[i];
      const Vec2 w = p - v[i];
      const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
      d = std::min(d, Dot(b, b));
      // One end is tested with >= and the other with <, so a corner level with the point counts
      // for one of its two edges, not both.
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf RegularPolygon(Vec2 c, float r, int n, float rotation) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    // Image rows grow downwards, so "up" is negative y.
    const float a = (rotation + 360.f * i / n) * kPi / 180.f;
    pts.push_back({c.x + r * std::cos(a), c.y - r * std::sin(a)});
  }
  return Polygon(std::move(pts));
}

// Corners alternate between the two radii, starting at the top: five points make ten corners, 36
// degrees apart.
Sdf Star(Vec2 c, float outer, float inner, int points) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 ? inner : outer;
    const float a = (90.f + 180.f * i / points) * kPi / 180.f;
    pts.push_back({c.x + r * std::cos(a), c.y - r * std::sin(a)});
  }
  return Polygon(std::move(pts));
}

// At size 100 the lobes have radius 30 and sit 28.5 to each side, so they overlap in the middle;
// the triangle runs from 2 above the centre to 55 below it.
Sdf Heart(Vec2 c, float size) {
  const float r = size * 0.3f;
  Sdf left = Circle({c.x - r * 0.95f, c.y - size * 0.12f}, r);
  Sdf right = Circle({c.x + r * 0.95f, c.y - size * 0.12f}, r);
  Sdf tip = Polygon({{c.x - size * 0.56f, c.y - size * 0.02f},
                     {c.x + size * 0.56f, c.y - size * 0.02f},
                     {c.x, c.y + size * 0.55f}});
  return Union(Union(left, right), tip);
}

Sdf Union(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Segment(Vec2 a, Vec2 b, float halfWidth) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor lets both ends coincide: the segment then becomes a dot of radius
    // `halfWidth`.
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.f, 1.f);
    return (pa - ba * h).Length() - halfWidth;
  };
}

Box Box::Around(Vec2 c, float r) {
  return {static_cast<int>(std::floor(c.x - r - 2)), static_cast<int>(std::floor(c.y - r - 2)),
          static_cast<int>(std::ceil(c.x + r + 2)), static_cast<int>(std::ceil(c.y + r + 2))};
}

void Draw(render::PixelImage& image, const Sdf& shape, const Fill& fill, Box box) {
  const int w = image.width(), h = image.height();
  // Tested before clipping, so a box wholly off the image ends up drawing nothing instead of
  // turning into the whole image.
  if (box.x1 <= box.x0 || box.y1 <= box.y0) box = {0, 0, w, h};
  box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, w), std::min(box.y1, h)};
  for (int y = box.y0; y < box.y1; ++y) {
    // The gradient spans the image height, not the shape's, so a small shape shows just a slice of
    // it.
    const Color inside = Mix(fill.top, fill.bottom, h > 1 ? static_cast<float>(y) / (h - 1) : 0.f);
    for (int x = box.x0; x < box.x1; ++x) {
      const float d = shape({x + 0.5f, y + 0.5f});
      if (d > 0.5f) continue;
      // The outline colour goes under the whole shape and the fill, shrunk by the outline width,
      // goes on top. With width 2, a pixel at d = -1 stays pure outline and one at d = -2 gets
      // half fill.
      if (fill.outlineWidth > 0.f) image.Blend(x, y, fill.outline, std::clamp(0.5f - d, 0.f, 1.f));
      image.Blend(x, y, inside, std::clamp(0.5f - (d + fill.outlineWidth), 0.f, 1.f));
    }
  }
}

void Draw(render::PixelImage& image, const Sdf& shape, Color color, Box box) {
  Draw(image, shape, Fill{color, color}, box);
}

void DrawNumber(render::PixelImage& image, int value, Vec2 at, float height, Color color, Color outline) {
  const std::string digits = std::to_string(std::max(0, value));
  const float cell = height / 5.f;
  const float digitW = cell * 3.f, gap = cell;
  const float totalW = digits.size() * digitW + (digits.size() - 1) * gap;
  const float x0 = at.x - totalW / 2.f, y0 = at.y - height / 2.f;
  // The outlines of all digits go down first; otherwise the outline of one digit could cover the
  // fill of its neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    const float grow = pass == 0 ? cell * 0.45f : 0.f;
    const Color c = pass == 0 ? outline : color;
    for (size_t i = 0; i < digits.size(); ++i) {
      const auto& glyph = kDigits[digits[i] - '0'];
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          if (glyph[row][col] != '#') continue;
          const float left = x0 + i * (digitW + gap) + col * cell;
          const float top = y0 + row * cell;
          const Vec2 centre{left + cell / 2, top + cell / 2};
          Draw(image, RoundedBox(centre, {cell / 2 + grow, cell / 2 + grow}, grow * 0.8f), c,
               Box::Around(centre, cell / 2 + grow));
        }
      }
    }
  }
}

Color Hsv(float hue, float s, float v, float alpha) {
  // Hue counts in turns and wraps: 1.25 becomes 0.25, which is sector 1 with f = 0.5, so full
  // saturation and value give (0.5, 1, 0).
  hue = hue - std::floor(hue);
  const float h6 = hue * 6.f;
  // A tiny negative hue can round to exactly 1 above; the remainder brings sector 6 back to 0.
  const int i = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

// Factors up to 1 multiply, larger ones move towards white: 1.22 goes 22% of the way, and 2 or
// more is white. Alpha stays.
Color Shade(Color c, float k) {
  if (k <= 1.f) return {c.r * k, c.g * k, c.b * k, c.a};
  const float t = std::min(k - 1.f, 1.f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

}  // namespace engine::art
