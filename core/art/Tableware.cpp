/*
 * Builds the tableware and material colours that the item drawings share, out of layered shapes in
 * design units. Later calls paint over earlier ones, so the order inside each function is the
 * stacking order.
 */
#include <algorithm>

#include "core/art/ItemArt.h"

namespace mk::art::items {

Color Gold() { return Hsv(0.125f, 0.8f, 1.f); }
Color Wood() { return Hsv(0.075f, 0.6f, 0.72f); }
Color Steel() { return Color{0.78f, 0.82f, 0.86f, 1.f}; }
Color Porcelain() { return Color{0.98f, 0.98f, 1.f, 1.f}; }

// Taking the larger distance intersects the shape with a half-plane: row - p.y is negative under
// the row. The row is in pixels, so design heights go through Sketch::P first.
Sdf Below(Sdf shape, float row) {
  return [shape = std::move(shape), row](Vec2 p) { return std::max(shape(p), row - p.y); };
}
Sdf Above(Sdf shape, float row) {
  return [shape = std::move(shape), row](Vec2 p) { return std::max(shape(p), p.y - row); };
}

void Plate(Sketch& s, float y, float hw, Color rim) {
  s.Ellipse(50, y, hw, hw * 0.24f, rim);
  s.FlatEllipse(50, y - 0.5f, hw * 0.72f, hw * 0.15f, Shade(rim, 0.9f));
}

void Bowl(Sketch& s, float y, float hw, Color body, Color filling) {
  // Filling first (the rim's back half), then the body over its lower half.
  s.Ellipse(50, y, hw, hw * 0.26f, filling);
  // The circle's centre sits 0.15 hw above the rim and the cut removes all above y. With hw 30 the
  // body reaches 25.5 below the rim, where the foot is drawn.
  s.Shape(Below(Circle(s.P(50, y - hw * 0.15f), s.D(hw)), s.P(50, y).y), 50, y + hw * 0.5f, hw, body);
  s.Gloss(50 - hw * 0.55f, y + hw * 0.3f, hw * 0.12f, hw * 0.2f, 0.35f);
  s.FlatBox(50, y + hw * 0.86f, hw * 0.35f, 2.f, 1.5f, Shade(body, 0.7f));
}

void Glass(Sketch& s, float top, float bottom, float ht, float hb, Color liquid, float full) {
  const Color glass{0.85f, 0.94f, 1.f, 0.55f};
  s.Poly({{50 - ht, top}, {50 + ht, top}, {50 + hb, bottom}, {50 - hb, bottom}}, glass);
  // A full of 1 puts the surface at the top, 0 at the bottom. With top 20, bottom 80, ht 20, hb 12
  // and full 0.75, surface is 35, t 0.25 and hs 18.
  const float surface = bottom - (bottom - top) * full;
  const float t = (surface - top) / (bottom - top);
  const float hs = ht + (hb - ht) * t;
  const float in = 2.2f;
  s.FlatPoly({{50 - hs + in, surface},
              {50 + hs - in, surface},
              {50 + hb - in, bottom - in},
              {50 - hb + in, bottom - in}},
             liquid);
  s.FlatEllipse(50, surface, hs - in, 2.f, Shade(liquid, 1.25f));
  s.Gloss(50 - ht * 0.55f, top + (bottom - top) * 0.45f, 2.f, (bottom - top) * 0.28f, 0.5f);
}

void Mug(Sketch& s, float x, float y, float size, Color body, Color drink) {
  const float k = size / 30.f;
  s.Shape(Subtract(Circle(s.P(x + 18 * k, y), s.D(9 * k)), Circle(s.P(x + 18 * k, y), s.D(5 * k))),
          x + 18 * k, y, 9 * k, body);
  s.Box(x, y, 15 * k, 15 * k, 5 * k, body);
  s.FlatEllipse(x, y - 12.f * k, 11.f * k, 2.5f * k, drink);
  s.Gloss(x - 8 * k, y - 2 * k, 2.5f * k, 7 * k, 0.45f);
}

}  // namespace mk::art::items
