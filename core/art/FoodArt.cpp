// Ingredients and dishes: vegetables, dairy, bread, pastries, sauces, soups, grill.
#include <cmath>

#include "core/art/ItemArt.h"

namespace mk::art::items {
namespace {

// Paints ingredients and dishes into a Sketch, with DrawFood choosing a painter by chain number
// and the painter choosing a picture by level. Single foods such as Tomato, Carrot, Cheese and
// Loaf are scalable helpers, drawn large for an early level and small again as parts of a later
// dish. Painting runs back to front, so plates come before food and covering parts come last. In
// several painters the default case serves the higher levels and adds extras as the level rises.
// Positions are picture units with y growing downwards, and no state is kept between calls.
const Color kLeaf = Hsv(0.3f, 0.7f, 0.72f);
const Color kCarrot = Hsv(0.07f, 0.82f, 0.98f);
const Color kTomato = Hsv(0.01f, 0.78f, 0.92f);
const Color kCrust = Hsv(0.08f, 0.7f, 0.85f);
const Color kCheese = Hsv(0.13f, 0.7f, 1.f);
const Color kCream{1.f, 0.97f, 0.9f, 1.f};

// Offsets are for k = 1 and scale around (x, y). The root is painted after the leaves and covers
// their lower ends. The carrot reaches from about y - 35k to y + 26k; with k = 1.1 at y = 50 that
// is about 11 to 79.
void Carrot(Sketch& s, float x, float y, float k) {
  s.Line(x + 8 * k, y - 22 * k, x + 14 * k, y - 34 * k, 3 * k, kLeaf);
  s.Line(x + 8 * k, y - 22 * k, x + 2 * k, y - 35 * k, 3 * k, kLeaf);
  s.Poly({{x - 3 * k, y + 26 * k}, {x - 2 * k, y - 20 * k}, {x + 16 * k, y - 22 * k}}, kCarrot);
  s.FlatLine(x + 2 * k, y - 5 * k, x + 8 * k, y - 6 * k, 1.f * k, Shade(kCarrot, 0.75f));
  s.FlatLine(x + 1 * k, y + 6 * k, x + 5 * k, y + 5 * k, 1.f * k, Shade(kCarrot, 0.75f));
}

// Every measure is a fraction of r, so the same drawing serves at r = 28 alone and r = 7 in a
// salad. The leaf star sits at the top edge and sticks out above the circle, to about 1.27 r over
// the centre.
void Tomato(Sketch& s, float x, float y, float r) {
  s.Circle(x, y, r, kTomato);
  s.Star(x, y - r * 0.82f, r * 0.45f, r * 0.18f, 5, kLeaf);
  s.Gloss(x - r * 0.4f, y - r * 0.3f, r * 0.2f, r * 0.3f);
}

// Five leaves stand 72 degrees apart around a lighter heart. Leaf offset and leaf radius add up to
// 0.45 r + 0.55 r = r, so the head keeps within the radius asked for.
void Lettuce(Sketch& s, float x, float y, float r) {
  const Color g = Hsv(0.26f, 0.6f, 0.85f);
  for (int i = 0; i < 5; ++i) {
    const float a = (i / 5.f) * 2 * kPi;
    s.Circle(x + std::cos(a) * r * 0.45f, y + std::sin(a) * r * 0.4f, r * 0.55f, g);
  }
  s.Circle(x, y, r * 0.45f, Shade(g, 1.2f));
  s.FlatLine(x, y + r * 0.4f, x, y - r * 0.3f, r * 0.05f, Shade(g, 0.7f));
}

void Pepper(Sketch& s, float x, float y, float r, Color c) {
  // Joining the two lobes first paints them as one shape instead of two overlapping ones. They
  // meet in a dip about 0.49 r above the centre, and the stem reaches down to 0.42 r, so no gap
  // opens between them.
  s.Shape(Union(Circle(s.P(x - r * 0.35f, y), s.D(r * 0.6f)), Circle(s.P(x + r * 0.35f, y), s.D(r * 0.6f))),
          x, y, r, c);
  s.Box(x, y - r * 0.62f, r * 0.12f, r * 0.2f, r * 0.08f, kLeaf);
  s.Gloss(x - r * 0.45f, y - r * 0.15f, r * 0.12f, r * 0.25f);
}

void Vegetables(Sketch& s, int level) {
  switch (level) {
    case 1:
      Carrot(s, 48, 50, 1.1f);
      return;
    case 2:
      Tomato(s, 50, 54, 28);
      return;
    case 3:
      Lettuce(s, 50, 52, 30);
      return;
    case 6:  // a veggie skewer
      Plate(s, 74, 40, Porcelain());
      // The stick climbs 1 for every 2 across, and the pieces follow it: they are 14 apart in x
      // and about 7 higher each time. Keep that ratio when moving one, or it leaves the stick.
      s.Line(14, 70, 86, 34, 1.6f, Wood());
      Tomato(s, 30, 60, 8);
      s.Box(44, 55, 6, 7, 2, Hsv(0.3f, 0.6f, 0.7f));
      Pepper(s, 58, 47, 10, Hsv(0.12f, 0.8f, 1.f));
      s.Circle(72, 41, 7, Hsv(0.85f, 0.4f, 0.55f));
      return;
    case 7:
    case 8:
      Plate(s, 76, 36, Porcelain());
      // Levels 7 and 8 are the same stuffed shape and differ in hue alone.
      Pepper(s, 50, 52, 30, level == 7 ? Hsv(0.02f, 0.8f, 0.9f) : Hsv(0.12f, 0.8f, 1.f));
      return;
    case 9:
    case 10:
      Plate(s, 74, 42, level == 10 ? Gold() : Porcelain());
      Lettuce(s, 34, 56, 16);
      Carrot(s, 54, 50, 0.7f);
      Tomato(s, 68, 62, 12);
      Pepper(s, 40, 66, 12, Hsv(0.12f, 0.8f, 1.f));
      return;
    default:  // salad bowls
      // Reached by levels 4 and 5 and by numbers without a case, such as 11. Level 4 has the
      // coloured bowl; the rest get the wooden one and the carrot stick.
      Bowl(s, 52, 38, level == 4 ? Hsv(0.55f, 0.35f, 0.95f) : Wood(), Hsv(0.27f, 0.6f, 0.8f));
      s.FlatCircle(38, 48, 8, Hsv(0.26f, 0.6f, 0.9f));
      s.FlatCircle(60, 46, 9, Hsv(0.3f, 0.65f, 0.75f));
      Tomato(s, 50, 44, 7);
      if (level >= 5) s.Line(34, 40, 44, 30, 3, kCarrot);
      return;
  }
}

void Cheese(Sketch& s, float x, float y, float k) {
  s.Poly(
      {{x - 26 * k, y + 14 * k}, {x + 26 * k, y + 14 * k}, {x + 26 * k, y - 6 * k}, {x - 26 * k, y - 14 * k}},
      kCheese);
  // The lighter top face shares its lower edge with the upper edge of the front face, from (-26,
  // -14) to (26, -6) in units of k. Move both polygons together or a gap shows.
  s.FlatPoly({{x - 26 * k, y - 14 * k}, {x + 26 * k, y - 6 * k}, {x + 20 * k, y - 18 * k}},
             Shade(kCheese, 1.3f));
  // The holes are offsets from the centre plus a radius, all scaled by k, and they lie within the
  // front face.
  for (auto [hx, hy, hr] : {std::tuple{-12.f, 3.f, 4.f}, {6.f, 6.f, 3.f}, {16.f, -1.f, 2.5f}}) {
    s.FlatCircle(x + hx * k, y + hy * k, hr * k, Shade(kCheese, 0.8f));
  }
}

// The lid ellipse is centred on the upper edge of the side box, at y - 4k, which makes the box
// read as a cylinder. The darker wedge starts from that same centre.
void CheeseWheel(Sketch& s, float x, float y, float k) {
  s.Box(x, y + 6 * k, 26 * k, 10 * k, 6 * k, Shade(kCheese, 0.92f));
  s.Ellipse(x, y - 4 * k, 26 * k, 9 * k, Shade(kCheese, 1.1f));
  s.FlatPoly({{x, y - 4 * k}, {x + 24 * k, y - 8 * k}, {x + 22 * k, y}}, Shade(kCheese, 0.8f));
}

void Dairy(Sketch& s, int level) {
  switch (level) {
    case 1:
      // A drop made of a circle and a triangle. At y = 52 the circle is about 18.3 wide to each
      // side and the triangle's base 18, so the outlines meet almost without a step.
      s.Shape(Union(Circle(s.P(50, 60), s.D(20)), Polygon({s.P(32, 52), s.P(50, 20), s.P(68, 52)})), 50, 50,
              32, Porcelain());
      s.Gloss(42, 58, 4, 7);
      return;
    case 2:
      s.Box(50, 60, 18, 24, 8, Porcelain());
      s.Box(50, 30, 9, 8, 3, Porcelain());
      s.Box(50, 21, 10, 3, 1.5f, Hsv(0.58f, 0.6f, 0.85f));
      s.FlatBox(50, 62, 18, 8, 0, Hsv(0.58f, 0.55f, 0.9f));
      s.Gloss(39, 56, 3, 10);
      return;
    case 3:
      Plate(s, 70, 34, Porcelain());
      s.Box(50, 58, 24, 12, 3, Hsv(0.14f, 0.45f, 1.f));
      s.FlatBox(50, 50, 24, 3, 2, Hsv(0.14f, 0.3f, 1.f));
      return;
    case 4:
      Cheese(s, 50, 56, 1.f);
      return;
    case 5:
      CheeseWheel(s, 50, 56, 1.1f);
      return;
    case 6:
      s.Poly({{30, 40}, {70, 40}, {64, 78}, {36, 78}}, Porcelain());
      s.Ellipse(50, 40, 20, 5, Hsv(0.95f, 0.3f, 1.f));
      s.Circle(50, 34, 6, Hsv(0.97f, 0.75f, 0.85f));
      s.FlatBox(50, 60, 16, 5, 2, Hsv(0.95f, 0.45f, 0.95f));
      return;
    default:  // cheese boards, piled higher
      s.Box(50, 72, 40, 7, 4, level >= 10 ? Gold() : Wood());
      s.Box(86, 72, 6, 3, 2, level >= 10 ? Gold() : Wood());
      CheeseWheel(s, 36, 56, 0.55f);
      Cheese(s, 62, 58, 0.6f);
      // Extras add up: level 8 brings the round fruit, level 9 also a second wheel, level 10 also
      // the star, together with the gold board chosen above.
      if (level >= 8) s.Circle(50, 44, 8, Hsv(0.8f, 0.5f, 0.6f));
      if (level >= 9) CheeseWheel(s, 38, 36, 0.45f);
      if (level >= 10) s.Star(50, 24, 10, 5, 5, Gold());
      return;
  }
}

void Loaf(Sketch& s, float x, float y, float hw, float hh) {
  s.Ellipse(x, y, hw, hh, kCrust);
  // Three slanted cuts, spaced by 0.45 of the half-width. Their thickness follows the loaf's
  // height but stops at 1.2, so a small loaf keeps visible cuts: hh = 17 gives 1.36, while hh = 12
  // would give 0.96 and is raised to 1.2.
  for (int i = -1; i <= 1; ++i) {
    s.FlatLine(x + i * hw * 0.45f - hw * 0.1f, y - hh * 0.5f, x + i * hw * 0.45f + hw * 0.1f, y + hh * 0.1f,
               std::max(1.2f, hh * 0.08f), Shade(kCrust, 1.35f));
  }
}

void Bread(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Shape(Union(RoundedBox(s.P(50, 62), {s.D(22), s.D(20)}, s.D(8)), Circle(s.P(50, 40), s.D(14))), 50,
              55, 32, Hsv(0.1f, 0.2f, 0.95f));
      s.FlatBox(50, 34, 16, 2.5f, 1, Hsv(0.08f, 0.5f, 0.7f));
      s.FlatCircle(50, 62, 8, Hsv(0.58f, 0.3f, 0.85f));
      return;
    case 2:
      s.Ellipse(50, 62, 28, 18, Hsv(0.1f, 0.25f, 1.f));
      s.Gloss(40, 54, 6, 4);
      s.FlatCircle(60, 52, 3, Color{1, 1, 1, 0.8f});
      return;
    case 3:
      Loaf(s, 50, 58, 24, 17);
      return;
    case 4:
      s.Ellipse(50, 56, 38, 10, kCrust);
      for (int i = 0; i < 4; ++i) s.FlatLine(28 + i * 14, 52, 36 + i * 14, 58, 1.6f, Shade(kCrust, 1.35f));
      return;
    case 5:
    case 6:
      if (level == 5) {
        s.Circle(50, 44, 13, Shade(kCrust, 1.05f));
        s.Ellipse(50, 64, 26, 15, kCrust);
      } else {
        // Five segments form an arch: the middle one is at y = 52 and 14 tall to each side, the
        // outer ones at y = 60 and 10 tall.
        for (int i = -2; i <= 2; ++i) {
          s.Ellipse(50 + i * 11, 60 - (2 - std::abs(i)) * 4, 8, 14 - std::abs(i) * 2, kCrust);
        }
      }
      s.Gloss(40, 56, 5, 3);
      return;
    default: {  // bread baskets
      const Color wicker =
          level >= 10 ? Gold() : (level == 9 ? Hsv(0.0f, 0.6f, 0.8f) : Hsv(0.09f, 0.55f, 0.75f));
      // The breads go before the basket, which then hides their lower parts; the loaf reaches down
      // to y = 56 and the basket starts at 52. Painted later, they would float in front of it.
      if (level >= 8) s.Ellipse(36, 36, 8, 26, kCrust);
      Loaf(s, 60, 44, 18, 12);
      s.Ellipse(38, 48, 12, 9, Shade(kCrust, 1.1f));
      s.Poly({{16, 52}, {84, 52}, {74, 82}, {26, 82}}, wicker);
      // Each row starts 2 further in and ends 2 earlier, following the narrowing basket. In the
      // last row, at y = 76, the wall is at x = 24 and the line starts at 26.
      for (int i = 0; i < 3; ++i)
        s.FlatLine(22 + i * 2, 60 + i * 8, 78 - i * 2, 60 + i * 8, 1.2f, Shade(wicker, 0.7f));
      if (level >= 9) s.Star(50, 22, 9, 4.5f, 5, Gold());
      if (level >= 10) {
        s.Box(50, 16, 12, 3, 1, Gold());
      }
      return;
    }
  }
}

// Builds upwards: y is the bottom of the next tier and hw its half-width. A tier takes 20 units of
// height and the next is 0.72 times as wide, so two tiers move y from 80 to 40 with widths 34 and
// about 24.5. The cherry goes on whatever y is left, so zero tiers would paint the cherry alone.
void Cake(Sketch& s, int tiers, Color sponge, Color icing) {
  float y = 80, hw = 34;
  for (int t = 0; t < tiers; ++t) {
    const float hh = 10.f;
    s.Box(50, y - hh, hw, hh, 4, sponge);
    s.FlatBox(50, y - 2 * hh + 3, hw - 1, 3.5f, 3, icing);
    y -= 2 * hh;
    hw *= 0.72f;
  }
  s.Circle(50, y - 5, 5, Hsv(0.98f, 0.8f, 0.85f));
}

void Pastries(Sketch& s, int level) {
  const Color pink = Hsv(0.93f, 0.45f, 1.f);
  switch (level) {
    case 1:
      s.Box(50, 56, 22, 22, 4, Porcelain());
      s.FlatPoly({{28, 40}, {50, 34}, {72, 40}, {50, 46}}, Color{0.9f, 0.92f, 0.98f, 1});
      s.Gloss(38, 48, 4, 8);
      return;
    case 2:
      s.Circle(50, 54, 28, Hsv(0.09f, 0.6f, 0.88f));
      for (auto [x, y] : {std::pair{40.f, 44.f}, {58.f, 48.f}, {46.f, 64.f}, {62.f, 62.f}, {36.f, 58.f}}) {
        s.FlatCircle(x, y, 3.5f, Hsv(0.05f, 0.7f, 0.35f));
      }
      return;
    case 3:
    case 4:
      // Both levels share this paper cup. The muffin top or the cream is painted after it and
      // overlaps its upper edge at y = 56.
      s.Poly({{30, 56}, {70, 56}, {64, 82}, {36, 82}}, Hsv(0.6f, 0.4f, 0.9f));
      for (int i = 0; i < 4; ++i) s.FlatLine(38 + i * 8, 60, 40 + i * 7, 80, 1, Hsv(0.6f, 0.4f, 0.75f));
      if (level == 3) {
        s.Ellipse(50, 48, 24, 14, Hsv(0.07f, 0.65f, 0.75f));
        s.FlatCircle(44, 44, 2.5f, Hsv(0.72f, 0.5f, 0.4f));
        s.FlatCircle(56, 48, 2.5f, Hsv(0.72f, 0.5f, 0.4f));
      } else {
        s.Shape(Union(Ellipse(s.P(50, 50), {s.D(22), s.D(10)}), Circle(s.P(50, 38), s.D(12))), 50, 44, 22,
                pink);
        s.Circle(50, 24, 5, Hsv(0.98f, 0.8f, 0.85f));
      }
      return;
    case 5:
      s.Shape(Subtract(Circle(s.P(50, 54), s.D(28)), Circle(s.P(50, 54), s.D(9))), 50, 54, 28,
              Hsv(0.08f, 0.6f, 0.9f));
      // The icing is smaller than the dough and sits 2 higher, so more dough shows below (6 units)
      // than above (2 units). Its hole is centred on the dough's hole, not on the icing, and is 2
      // wider, which leaves an even ring of dough.
      s.Shape(Subtract(Circle(s.P(50, 52), s.D(24)), Circle(s.P(50, 54), s.D(11))), 50, 52, 24, pink);
      for (int i = 0; i < 7; ++i) {
        // Steps of 0.9 radians end at 5.4, short of a full turn of about 6.28, so the last
        // sprinkle does not land on the first. Radius 16 keeps them on the icing, between its hole
        // at 11 and its edge at 24.
        const float a = i * 0.9f;
        s.FlatLine(50 + std::cos(a) * 16, 52 + std::sin(a) * 16, 50 + std::cos(a) * 16 + 3,
                   52 + std::sin(a) * 16 + 1, 1.3f, Hsv(i * 0.17f, 0.6f, 1.f));
      }
      return;
    case 6:
      s.Box(50, 58, 36, 11, 10, Hsv(0.09f, 0.6f, 0.88f));
      s.Box(50, 50, 34, 6, 6, Hsv(0.05f, 0.7f, 0.35f));
      s.Gloss(36, 49, 8, 1.5f);
      return;
    case 7:
      s.Poly({{16, 56}, {84, 56}, {76, 76}, {24, 76}}, Hsv(0.09f, 0.6f, 0.88f));
      s.FlatEllipse(50, 56, 34, 7, kCream);
      // The second number of each pair is a hue, not a position; the fruits share one height and
      // size.
      for (auto [x, c] : {std::pair{32.f, 0.98f}, {44.f, 0.3f}, {56.f, 0.08f}, {68.f, 0.75f}}) {
        s.Circle(x, 52, 6, Hsv(c, 0.7f, 0.9f));
      }
      return;
    default:
      // The tier count comes from the level: level 8 gives two tiers and level 9 three, with white
      // icing from level 9.
      Cake(s, level - 6, Hsv(0.1f, 0.35f, 1.f), level >= 9 ? Porcelain() : pink);
      if (level >= 10) s.Star(50, 10, 8, 4, 5, Gold());
      return;
  }
}

// The sauce is inset from the see-through glass by 3k at the sides and starts 8k below its top, so
// the jar looks not quite full. The lid overlaps the glass by 2k, which closes the seam.
void Jar(Sketch& s, float x, float y, float k, Color sauce, Color lid) {
  s.Box(x, y, 14 * k, 17 * k, 5 * k, Color{0.85f, 0.94f, 1.f, 0.6f});
  s.FlatBox(x, y + 3 * k, 11 * k, 12 * k, 4 * k, sauce);
  s.Box(x, y - 19 * k, 12 * k, 4 * k, 2 * k, lid);
  s.Gloss(x - 8 * k, y - 2 * k, 2 * k, 8 * k);
}

void Sauces(Sketch& s, int level) {
  const Color red = Hsv(0.01f, 0.8f, 0.8f), green = Hsv(0.27f, 0.7f, 0.6f), brown = Hsv(0.07f, 0.7f, 0.5f);
  switch (level) {
    case 1:
      for (int i = -1; i <= 1; ++i) s.Ellipse(50 + i * 12, 58, 12, 20, Hsv(0.12f, 0.08f, 0.98f));
      s.Poly({{44, 40}, {56, 40}, {50, 22}}, Hsv(0.3f, 0.3f, 0.85f));
      s.FlatLine(50, 44, 50, 74, 0.8f, Color{0.8f, 0.78f, 0.7f, 1});
      return;
    case 2:
      // Body and neck overlap between y = 42 and 46, so the union is one closed bottle.
      s.Shape(Union(RoundedBox(s.P(50, 62), {s.D(16), s.D(20)}, s.D(7)),
                    RoundedBox(s.P(50, 32), {s.D(5), s.D(14)}, s.D(2))),
              50, 50, 34, Color{0.85f, 0.94f, 0.8f, 0.7f});
      s.FlatBox(50, 66, 13, 14, 5, Hsv(0.2f, 0.75f, 0.8f));
      s.Box(50, 17, 6, 4, 2, Wood());
      s.FlatLine(44, 62, 56, 58, 1.5f, Hsv(0.3f, 0.8f, 0.5f));
      return;
    case 3:
      Jar(s, 50, 58, 1.3f, red, Hsv(0.0f, 0.7f, 0.6f));
      return;
    case 4:
      Jar(s, 50, 58, 1.3f, green, Steel());
      return;
    case 5:
      Plate(s, 78, 30, Porcelain());
      // A circle cut at y = 56 makes the boat and the triangle its spout. The sauce ellipse after
      // it lies over the cut and is nearly as wide, 22 against 22.6, so the straight edge hardly
      // shows.
      s.Shape(Union(Below(Circle(s.P(50, 48), s.D(24)), s.P(0, 56).y),
                    Polygon({s.P(66, 58), s.P(88, 46), s.P(70, 68)})),
              60, 60, 30, Porcelain());
      s.FlatEllipse(50, 57, 22, 4, brown);
      s.Line(26, 60, 18, 50, 2.5f, Porcelain());
      return;
    case 6:
      s.Box(50, 64, 30, 16, 8, Hsv(0.03f, 0.6f, 0.45f));
      s.Ellipse(50, 48, 30, 7, Hsv(0.1f, 0.8f, 0.85f));
      s.Line(16, 60, 8, 58, 3, Hsv(0.03f, 0.6f, 0.45f));
      s.Line(84, 60, 92, 58, 3, Hsv(0.03f, 0.6f, 0.45f));
      s.FlatLine(44, 40, 42, 28, 1.5f, Color{1, 1, 1, 0.6f});
      s.FlatLine(56, 40, 58, 26, 1.5f, Color{1, 1, 1, 0.6f});
      return;
    default:
      Jar(s, 28, 62, 0.8f, red, Hsv(0.0f, 0.7f, 0.6f));
      Jar(s, 72, 62, 0.8f, green, Steel());
      // The middle jar is painted last because it overlaps its neighbours: it starts near x =
      // 36.7, while the left jar ends at 39.2. From level 8 its sauce and lid turn gold.
      Jar(s, 50, 52, 0.95f, level >= 8 ? Gold() : brown, level >= 8 ? Gold() : Wood());
      return;
  }
}

void Soups(Sketch& s, int level) {
  const Color soup[] = {Hsv(0.1f, 0.5f, 0.85f),   Hsv(0.07f, 0.7f, 0.6f),  Hsv(0.01f, 0.8f, 0.85f),
                        Hsv(0.07f, 0.85f, 0.95f), Hsv(0.12f, 0.6f, 0.95f), kCream};
  // Turns the level into a colour index for the bowls, so level 2 reads entry 1 and level 6 entry
  // 5, the cream. The mug and the pots pick their colours themselves.
  const int i = std::min(level, 6) - 1;
  if (level == 1) {
    Mug(s, 44, 58, 38, Hsv(0.55f, 0.35f, 0.95f), soup[0]);
  } else if (level <= 6) {
    Bowl(s, 52, 36, level % 2 ? Hsv(0.58f, 0.35f, 0.95f) : Porcelain(), soup[i]);
    if (level == 5) {
      for (int k = 0; k < 3; ++k) s.FlatLine(36 + k * 6, 50, 46 + k * 8, 54, 1.2f, Hsv(0.13f, 0.5f, 1.f));
      s.Line(62, 48, 80, 22, 1.5f, Wood());
    }
    if (level == 6) s.FlatCircle(58, 50, 4, Hsv(0.02f, 0.7f, 0.9f));
    if (level == 3) s.FlatCircle(46, 51, 3, kLeaf);
  } else {
    const Color pot = level == 7 ? Porcelain() : Hsv(0.0f, 0.0f, 0.3f);
    s.Box(50, 62, 32, 18, 12, pot);
    s.Ellipse(50, 44, 32, 7, level == 7 ? soup[3] : Hsv(0.3f, 0.6f, 0.6f));
    if (level == 7) {
      // The lid is narrower than the soup ellipse beneath it, 28 against 32, so a rim of soup
      // stays visible around it.
      s.Ellipse(50, 42, 28, 8, Porcelain());
      s.Circle(50, 33, 4, Gold());
    }
    s.Line(14, 56, 8, 52, 3, pot);
    s.Line(86, 56, 92, 52, 3, pot);
    s.FlatBox(50, 80, 24, 3, 2, Hsv(0.06f, 0.9f, 0.95f));
  }
  // Steam.
  for (int k = -1; k <= 1; ++k) {
    s.FlatLine(50 + k * 12, 30, 52 + k * 12, 16, 2, Color{1, 1, 1, 0.55f});
  }
}

void Grill(Sketch& s, int level) {
  const Color meat = Hsv(0.04f, 0.65f, 0.7f), bun = Hsv(0.09f, 0.7f, 0.92f);
  switch (level) {
    case 1:
      s.Line(24, 62, 76, 42, 10, Hsv(0.02f, 0.65f, 0.78f));
      s.Gloss(44, 50, 8, 2);
      return;
    case 2:
      s.Ellipse(50, 58, 30, 12, meat);
      for (int k = -1; k <= 1; ++k)
        s.FlatLine(34 + k * 2 + 16 + k * 10, 52, 26 + k * 10 + 16, 64, 1.5f, Shade(meat, 0.6f));
      return;
    case 3:
      s.Ellipse(50, 70, 28, 9, bun);
      s.Ellipse(50, 62, 30, 6, meat);
      s.FlatPoly({{22, 58}, {78, 58}, {72, 64}, {28, 64}}, Hsv(0.28f, 0.7f, 0.75f));
      // The upper bun is the part of a circle above y = 56, so it spans y = 30 to 56. The cheese
      // strip must follow it, since it covers the flat cut.
      s.Shape(Above(Circle(s.P(50, 58), s.D(28)), s.P(0, 56).y), 50, 44, 28, bun);
      s.FlatBox(50, 56, 27, 2, 1, Hsv(0.13f, 0.8f, 1.f));
      for (auto [x, y] : {std::pair{40.f, 38.f}, {52.f, 34.f}, {60.f, 42.f}})
        s.FlatEllipse(x, y, 1.5f, 1, kCream);
      return;
    case 4:
      s.Ellipse(44, 46, 22, 18, Hsv(0.08f, 0.7f, 0.85f));
      s.Line(58, 60, 76, 78, 4, kCream);
      s.Circle(78, 80, 5, kCream);
      return;
    default:
      // Level 5 is the steak, level 6 the skewer and level 7 upwards the roast; from level 8 the
      // roast changes only its plate.
      Plate(s, 74, 40, level >= 8 ? Gold() : Porcelain());
      if (level == 6) {
        s.Line(20, 66, 82, 36, 1.5f, Wood());
        // Pieces step 13 across and 6 up, close to the slope of the stick, and alternate between
        // meat and red.
        for (int k = 0; k < 4; ++k)
          s.Box(30 + k * 13, 61 - k * 6, 6, 7, 2, k % 2 ? Hsv(0.02f, 0.8f, 0.85f) : meat);
      } else if (level >= 7) {
        s.Ellipse(50, 56, 26, 18, Hsv(0.08f, 0.75f, 0.82f));
        s.Line(28, 48, 20, 38, 3.5f, kCream);
        s.Line(72, 48, 80, 38, 3.5f, kCream);
        Carrot(s, 76, 64, 0.35f);
        s.Circle(26, 66, 5, Hsv(0.3f, 0.6f, 0.6f));
      } else {
        s.Ellipse(50, 60, 30, 14, meat);
        for (int k = 0; k < 3; ++k) s.FlatLine(34 + k * 12, 54, 40 + k * 12, 66, 1.5f, Shade(meat, 0.55f));
        s.FlatCircle(72, 58, 4, kLeaf);
      }
      return;
  }
}

}  // namespace

// As with the drinks, false means the chain is not a food chain and nothing was painted; true says
// nothing about the level.
bool DrawFood(Sketch& s, int chain, int level) {
  switch (chain) {
    case 2:
      Vegetables(s, level);
      return true;
    case 3:
      Dairy(s, level);
      return true;
    case 5:
      Bread(s, level);
      return true;
    case 6:
      Pastries(s, level);
      return true;
    case 11:
      Sauces(s, level);
      return true;
    case 13:
      Soups(s, level);
      return true;
    case 14:
      Grill(s, level);
      return true;
    default:
      return false;
  }
}

}  // namespace mk::art::items
