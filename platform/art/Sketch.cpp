/*
 * Maps design coordinates to pixels and paints shapes from the distance functions in Shapes. Each
 * drawing method converts its numbers with P and D, works out a pixel box the shape fits in, and
 * hands both to Paint, which does the shading and blending. The constructor fixes the mapping,
 * while `ink` is read at each call and may change between shapes. The image is held by reference
 * and must outlive the sketch; later shapes cover earlier ones.
 */
#include "platform/art/Sketch.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

Sketch::Sketch(render::PixelImage& image, float scale, Vec2 offset) : image_(image) {
  const float size = static_cast<float>(std::min(image.width(), image.height()));
  // The shorter side sets the unit, so the square fits and stays centred: a 200 by 100 image at
  // scale 1 has unit 1 and origin (50, 0). The offset below does not shrink or grow with `scale`.
  unit_ = size / 100.f * scale;
  // Scaled about the centre of the design square, then moved by `offset` design units.
  origin_ = {image.width() / 2.f - 50.f * unit_ + offset.x * size / 100.f,
             image.height() / 2.f - 50.f * unit_ + offset.y * size / 100.f};
}

Vec2 Sketch::P(float x, float y) const { return {origin_.x + x * unit_, origin_.y + y * unit_}; }

Box Sketch::Around(float x, float y, float reach) const { return Box::Around(P(x, y), D(reach + ink + 1.f)); }

// Takes design units and returns pixels. The bounds start inverted so that the first point
// replaces them, which means the list must not be empty.
Box Sketch::AroundPoints(std::initializer_list<Vec2> points, float grow) const {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const Vec2 a = P(x0 - grow, y0 - grow), b = P(x1 + grow, y1 + grow);
  return {static_cast<int>(std::floor(a.x)) - 2, static_cast<int>(std::floor(a.y)) - 2,
          static_cast<int>(std::ceil(b.x)) + 2, static_cast<int>(std::ceil(b.y)) + 2};
}

void Sketch::Paint(const Sdf& shape, engine::art::Box box, Color c, bool shaded) {
  const int w = image_.width(), h = image_.height();
  box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, w), std::min(box.y1, h)};
  // Unlike in Draw, an empty box paints nothing here.
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
  const float outline = shaded ? D(ink) : 0.f;
  const Color top = shaded ? Shade(c, 1.22f) : c, bottom = shaded ? Shade(c, 0.82f) : c;
  // Shading runs over the clipped box, so a shape cut by the image edge still gets the full range
  // in its visible rows. The minimum of 1 avoids dividing by zero for a single row.
  const float rows = static_cast<float>(std::max(box.y1 - box.y0 - 1, 1));
  for (int y = box.y0; y < box.y1; ++y) {
    const Color inside = Mix(top, bottom, (y - box.y0) / rows);
    for (int x = box.x0; x < box.x1; ++x) {
      const float d = shape({x + 0.5f, y + 0.5f});
      if (d > 0.5f) continue;
      // The ink takes the alpha of the colour, so a translucent shape gets an equally translucent
      // outline. It grows inwards from the edge and leaves the shape's size unchanged.
      if (outline > 0.f)
        image_.Blend(x, y, Color{kSketchInk.r, kSketchInk.g, kSketchInk.b, c.a},
                     std::clamp(0.5f - d, 0.f, 1.f));
      image_.Blend(x, y, inside, std::clamp(0.5f - (d + outline), 0.f, 1.f));
    }
  }
}

void Sketch::Circle(float x, float y, float r, Color c) {
  // The `art::` is needed: inside the class, plain `Circle` would find this method, not the shape
  // builder.
  Paint(art::Circle(P(x, y), D(r)), Around(x, y, r), c, true);
}
void Sketch::Ellipse(float x, float y, float rx, float ry, Color c) {
  Paint(art::Ellipse(P(x, y), {D(rx), D(ry)}), Around(x, y, std::max(rx, ry)), c, true);
}
void Sketch::Box(float x, float y, float hw, float hh, float radius, Color c) {
  Paint(RoundedBox(P(x, y), {D(hw), D(hh)}, D(radius)), Around(x, y, std::max(hw, hh)), c, true);
}
void Sketch::Poly(std::initializer_list<Vec2> points, Color c) {
  std::vector<Vec2> pts;
  for (Vec2 p : points) pts.push_back(P(p.x, p.y));
  // The shape gets pixel points, while AroundPoints gets the design points and converts them
  // itself.
  Paint(Polygon(std::move(pts)), AroundPoints(points, ink + 1.f), c, true);
}
void Sketch::Line(float x0, float y0, float x1, float y1, float hw, Color c) {
  Paint(Segment(P(x0, y0), P(x1, y1), D(hw)), AroundPoints({{x0, y0}, {x1, y1}}, hw + ink + 1.f), c, true);
}
void Sketch::Star(float x, float y, float outer, float inner, int points, Color c) {
  Paint(art::Star(P(x, y), D(outer), D(inner), points), Around(x, y, outer), c, true);
}
// `shape` is in pixels but the other numbers are in design units; a `reach` that is too small cuts
// the shape off.
void Sketch::Shape(const Sdf& shape, float x, float y, float reach, Color c) {
  Paint(shape, Around(x, y, reach), c, true);
}

void Sketch::FlatCircle(float x, float y, float r, Color c) {
  Paint(art::Circle(P(x, y), D(r)), Around(x, y, r), c, false);
}
void Sketch::FlatEllipse(float x, float y, float rx, float ry, Color c) {
  Paint(art::Ellipse(P(x, y), {D(rx), D(ry)}), Around(x, y, std::max(rx, ry)), c, false);
}
void Sketch::FlatBox(float x, float y, float hw, float hh, float radius, Color c) {
  Paint(RoundedBox(P(x, y), {D(hw), D(hh)}, D(radius)), Around(x, y, std::max(hw, hh)), c, false);
}
void Sketch::FlatPoly(std::initializer_list<Vec2> points, Color c) {
  std::vector<Vec2> pts;
  for (Vec2 p : points) pts.push_back(P(p.x, p.y));
  // No ink is drawn here, so the margin leaves it out.
  Paint(Polygon(std::move(pts)), AroundPoints(points, 1.f), c, false);
}
void Sketch::FlatLine(float x0, float y0, float x1, float y1, float hw, Color c) {
  Paint(Segment(P(x0, y0), P(x1, y1), D(hw)), AroundPoints({{x0, y0}, {x1, y1}}, hw + 1.f), c, false);
}
void Sketch::Gloss(float x, float y, float rx, float ry, float alpha) {
  FlatEllipse(x, y, rx, ry, Color{1.f, 1.f, 1.f, alpha});
}
void Sketch::Twinkle(float x, float y, float r) {
  // Four points with an inner radius of 0.3 r give thin rays up, down, left and right.
  Paint(art::Star(P(x, y), D(r), D(r * 0.3f), 4), Around(x, y, r), Color{1.f, 0.98f, 0.75f, 1.f}, false);
}

}  // namespace engine::art
