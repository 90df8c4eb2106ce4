// Drinks (coffee, juices, teas, shakes) and the merge event's recipes.
#include <cmath>
#include <tuple>

#include "core/art/ItemArt.h"

namespace mk::art::items {
namespace {

// Paints the drink chains and the merge event's recipes into a Sketch. DrawDrink picks a painter
// by chain number, and the painter picks a picture by level, building it from small parts such as
// Slice, Cream and Teacup. The parts are painted back to front, so the order of calls decides what
// covers what. Positions are in picture units with y growing downwards, and the pictures are
// composed around x = 50. Nothing is kept between calls: the result depends on chain and level
// alone.
const Color kCoffee = Hsv(0.06f, 0.75f, 0.42f);
const Color kFoam{0.98f, 0.93f, 0.84f, 1.f};
const Color kOrange = Hsv(0.08f, 0.85f, 1.f);
const Color kTea = Hsv(0.07f, 0.8f, 0.7f);

void Straw(Sketch& s, float x0, float y0, float x1, float y1, Color c) { s.Line(x0, y0, x1, y1, 2.2f, c); }

// Takes up more room than r suggests: the side blobs reach 1.2 r to the left and right, and the
// middle one 1.2 r upwards. With r = 14 at y = 32 the top is near y = 15, so leave that space free
// above a glass.
void Cream(Sketch& s, float x, float y, float r) {
  s.Circle(x - r * 0.6f, y, r * 0.6f, Color::White());
  s.Circle(x + r * 0.6f, y, r * 0.6f, Color::White());
  s.Circle(x, y - r * 0.5f, r * 0.7f, Color::White());
}

void Saucer(Sketch& s, float x, float y, float hw) { s.Ellipse(x, y, hw, hw * 0.22f, Porcelain()); }

// The six spokes are 60 degrees apart and 0.7 r long, so they end inside the lighter 0.75 r disc
// and leave the rind unbroken.
void Slice(Sketch& s, float x, float y, float r, Color c) {
  s.Circle(x, y, r, c);
  s.FlatCircle(x, y, r * 0.75f, Shade(c, 1.3f));
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3.f;
    s.FlatLine(x, y, x + std::cos(a) * r * 0.7f, y + std::sin(a) * r * 0.7f, r * 0.06f, Shade(c, 0.9f));
  }
}

void Coffee(Sketch& s, int level) {
  switch (level) {
    case 1:
      // At least one entry must spell out std::pair, as it fixes the element type of the list; the
      // bare braces convert to it.
      for (auto [x, y] : {std::pair{38.f, 56.f}, {60.f, 46.f}, {56.f, 68.f}}) {
        s.Ellipse(x, y, 12, 16, Hsv(0.06f, 0.7f, 0.5f));
        s.FlatLine(x - 1, y - 11, x + 1, y + 11, 1.5f, Hsv(0.06f, 0.8f, 0.3f));
      }
      return;
    case 2:
      Saucer(s, 50, 76, 30);
      Mug(s, 46, 60, 26, Porcelain(), kCoffee);
      return;
    case 3:
      Mug(s, 44, 56, 38, Hsv(0.0f, 0.65f, 0.85f), kCoffee);
      return;
    case 4:
    case 5:
      Saucer(s, 50, 78, 34);
      // The two levels differ in mug size, and the dot on the foam moves with it: size 34 has the
      // dot at y = 42, size 40 at y = 40. Change both together.
      Mug(s, 44, 56, level == 4 ? 34 : 40, Hsv(0.55f, 0.35f, 0.95f), kFoam);
      s.FlatCircle(44, level == 4 ? 42 : 40, 4, Shade(kCoffee, 1.5f));
      return;
    case 6:
      Glass(s, 34, 84, 20, 15, kCoffee, 0.8f);
      Cream(s, 50, 32, 14);
      s.FlatLine(44, 26, 56, 28, 1.2f, kCoffee);
      return;
    case 7:
      Glass(s, 28, 84, 21, 16, Hsv(0.07f, 0.55f, 0.6f), 0.85f);
      s.Box(44, 48, 6, 6, 2, Color{0.9f, 0.97f, 1.f, 0.8f});
      s.Box(56, 60, 6, 6, 2, Color{0.9f, 0.97f, 1.f, 0.8f});
      Straw(s, 58, 42, 70, 12, Hsv(0.0f, 0.7f, 0.9f));
      return;
    default:  // a tasting flight of three cups on a board, then its trophy
      // Level 9 and up return here with the trophy, which leaves the flight below to level 8 and
      // to numbers without a case of their own.
      if (level >= 9) {
        s.Poly({{30, 22}, {70, 22}, {62, 52}, {38, 52}}, Gold());
        s.Box(50, 60, 5, 8, 1, Gold());
        s.Box(50, 72, 16, 5, 2, Wood());
        s.Star(50, 36, 8, 4, 5, Color::White());
        return;
      }
      s.Box(50, 76, 42, 6, 3, Wood());
      for (int i = -1; i <= 1; ++i) Mug(s, 46 + i * 26, 62, 18, Porcelain(), i == 0 ? kFoam : kCoffee);
      return;
  }
}

void Juices(Sketch& s, int level) {
  // Levels 2 to 4 read entries 0 to 2 through level - 2, and levels 5 and 6 name entries 3 and 4.
  // The pitcher wraps with level % 5, so level 7 gets entry 2 and level 8 entry 3.
  const Color juice[] = {kOrange, Hsv(0.14f, 0.6f, 1.f), Hsv(0.9f, 0.7f, 0.7f), Hsv(0.95f, 0.45f, 0.95f),
                         Hsv(0.98f, 0.75f, 0.9f)};
  switch (level) {
    case 1:
      s.Circle(50, 56, 28, kOrange);
      s.Ellipse(58, 26, 8, 4, Hsv(0.3f, 0.7f, 0.7f));
      s.Gloss(40, 46, 6, 9);
      return;
    case 2:
    case 3:
    case 4:
      Glass(s, 26, 84, 20, 15, juice[level - 2], 0.8f);
      if (level == 2) Slice(s, 68, 30, 10, kOrange);
      if (level == 3) Slice(s, 68, 30, 10, Hsv(0.15f, 0.8f, 1.f));
      if (level == 4) {
        s.Circle(66, 28, 5, Hsv(0.9f, 0.7f, 0.6f));
        s.Circle(72, 34, 5, Hsv(0.95f, 0.8f, 0.75f));
      }
      Straw(s, 44, 40, 36, 12, Color::White());
      return;
    case 5:
      s.Box(50, 60, 20, 24, 7, Color{0.85f, 0.94f, 1.f, 0.6f});
      s.FlatBox(50, 64, 17, 18, 6, juice[3]);
      s.Box(50, 32, 21, 4, 2, Steel());
      Straw(s, 56, 30, 64, 12, Hsv(0.3f, 0.6f, 0.7f));
      return;
    case 6:
      // Cuts a circle at y = 48 and keeps the lower part as the bowl. Shapes that are combined
      // first need positions and sizes converted by P and D, while the numbers after the shape
      // stay in picture units. The juice ellipse then covers the straight cut.
      s.Shape(Below(Circle(s.P(50, 44), s.D(34)), s.P(0, 48).y), 50, 64, 34, Color{0.85f, 0.94f, 1.f, 0.7f});
      s.FlatEllipse(50, 50, 30, 5, juice[4]);
      Slice(s, 38, 48, 8, kOrange);
      Slice(s, 62, 48, 8, Hsv(0.15f, 0.8f, 1.f));
      s.Box(50, 82, 14, 3, 2, Color{0.85f, 0.94f, 1.f, 0.8f});
      return;
    default: {  // a pitcher with its glasses; the fountain flows gold
      const Color c = level >= 9 ? Gold() : juice[level % 5];
      s.Poly({{34, 28}, {66, 28}, {70, 82}, {30, 82}}, Color{0.85f, 0.94f, 1.f, 0.6f});
      // The juice has to stay within the glass above, whose sides slope outwards. At y = 44 the
      // left wall is at about x = 32.8 and the juice starts at 34, so a new pitcher outline needs
      // new numbers here.
      s.FlatPoly({{34, 44}, {66, 44}, {68, 79}, {32, 79}}, c);
      s.Poly({{66, 28}, {78, 24}, {68, 36}}, Color{0.85f, 0.94f, 1.f, 0.6f});
      s.Shape(Subtract(Circle(s.P(30, 52), s.D(10)), Circle(s.P(30, 52), s.D(6))), 30, 52, 10,
              Color{0.85f, 0.94f, 1.f, 0.8f});
      s.Gloss(40, 56, 2.5f, 9);
      if (level >= 8) Slice(s, 74, 70, 10, kOrange);
      return;
    }
  }
}

// All offsets are multiplied by k, so the cup scales around (x, y). The handle ring goes before
// the bowl, which hides its inner side. The tea lies on the bowl's cut at y - 8k and is 19k wide
// to each side against a bowl radius of 21k, which leaves a rim showing.
void Teacup(Sketch& s, float x, float y, float k, Color cup, Color tea) {
  Saucer(s, x, y + 14 * k, 26 * k);
  s.Shape(Subtract(Circle(s.P(x + 20 * k, y), s.D(7 * k)), Circle(s.P(x + 20 * k, y), s.D(4 * k))),
          x + 20 * k, y, 7 * k, cup);
  s.Shape(Below(Circle(s.P(x, y - 10 * k), s.D(21 * k)), s.P(0, y - 8 * k).y), x, y, 21 * k, cup);
  s.FlatEllipse(x, y - 8 * k, 19 * k, 3.5f * k, tea);
}

// Spout and handle come first so that the round body covers where they join. The pot reaches from
// x - 33k to x + 34k, so it is almost centred on x, and the knob tops out at y - 26k.
void Teapot(Sketch& s, float x, float y, float k, Color body) {
  s.Poly({{x + 16 * k, y}, {x + 34 * k, y - 16 * k}, {x + 30 * k, y - 12 * k}, {x + 18 * k, y + 8 * k}},
         body);
  s.Shape(Subtract(Circle(s.P(x - 22 * k, y), s.D(11 * k)), Circle(s.P(x - 22 * k, y), s.D(6 * k))),
          x - 22 * k, y, 11 * k, body);
  s.Ellipse(x, y + 2 * k, 24 * k, 20 * k, body);
  s.Ellipse(x, y - 17 * k, 12 * k, 4 * k, Shade(body, 0.9f));
  s.Circle(x, y - 22 * k, 4 * k, Gold());
  s.FlatBox(x, y + 2 * k, 24 * k, 2.5f * k, 0, Hsv(0.58f, 0.6f, 0.8f));
  s.Gloss(x - 12 * k, y - 6 * k, 3 * k, 7 * k);
}

void Teas(Sketch& s, int level) {
  const Color green = Hsv(0.22f, 0.6f, 0.75f);
  switch (level) {
    case 1:
      s.Shape(Union(Circle(s.P(42, 48), s.D(20)), Circle(s.P(58, 60), s.D(20))), 50, 54, 30,
              Hsv(0.3f, 0.7f, 0.65f));
      s.FlatLine(30, 70, 68, 40, 1.5f, Hsv(0.3f, 0.7f, 0.4f));
      return;
    case 2:
      Teacup(s, 46, 56, 1.1f, Porcelain(), green);
      return;
    case 3:
      Teacup(s, 46, 56, 1.1f, Hsv(0.58f, 0.35f, 0.95f), kTea);
      return;
    case 4:
      Teacup(s, 46, 56, 1.1f, Hsv(0.93f, 0.3f, 1.f), Hsv(0.08f, 0.4f, 0.8f));
      return;
    case 5:
      Glass(s, 28, 84, 19, 16, Hsv(0.97f, 0.7f, 0.8f), 0.75f);
      s.Circle(44, 60, 5, Hsv(0.08f, 0.8f, 1.f));
      s.Circle(56, 70, 5, Hsv(0.9f, 0.7f, 0.6f));
      return;
    case 6:
      Teacup(s, 38, 58, 0.85f, Porcelain(), kTea);
      s.Box(74, 62, 12, 8, 3, Hsv(0.1f, 0.35f, 1.f));
      s.FlatBox(74, 55, 12, 2.5f, 2, Hsv(0.93f, 0.45f, 1.f));
      return;
    case 7: {  // a three-tier stand
      s.Line(50, 14, 50, 84, 1.8f, Gold());
      // Each tray is wider than the one above, and its two cakes sit at 0.4 of the half-width: 6.4
      // from the rod on the top tray, 12.8 on the bottom one. The rod is already painted, so the
      // trays cross over it.
      for (auto [y, hw] : {std::pair{30.f, 16.f}, {52.f, 24.f}, {76.f, 32.f}}) {
        s.Ellipse(50, y, hw, 4, Porcelain());
        s.Circle(50 - hw * 0.4f, y - 5, 4, Hsv(0.93f, 0.45f, 1.f));
        s.Circle(50 + hw * 0.4f, y - 5, 4, Hsv(0.1f, 0.6f, 0.9f));
      }
      return;
    }
    default:
      Teapot(s, 42, 54, 1.f, Porcelain());
      Teacup(s, 74, 72, 0.5f, Porcelain(), green);
      return;
  }
}

void Shakes(Sketch& s, int level) {
  const Color flavour[] = {Hsv(0.93f, 0.35f, 1.f), Hsv(0.07f, 0.5f, 0.6f), Hsv(0.95f, 0.6f, 0.9f),
                           Hsv(0.3f, 0.3f, 0.9f), Hsv(0.12f, 0.35f, 1.f)};
  if (level == 1) {
    s.Box(50, 54, 24, 24, 7, Color{0.8f, 0.93f, 1.f, 0.85f});
    s.FlatPoly({{30, 40}, {40, 32}, {48, 40}}, Color{1, 1, 1, 0.7f});
    s.Gloss(38, 62, 3, 8);
    return;
  }
  // Level 1 has returned by now, so level 2 starts at entry 0. Level 7 gives 5 % 5 = 0 and repeats
  // that first flavour, told apart by the twinkles; gold begins at level 8.
  const Color c = level >= 8 ? Gold() : flavour[(level - 2) % 5];
  if (level == 6) {  // a sundae in a tulip glass
    s.Poly({{26, 40}, {74, 40}, {56, 70}, {44, 70}}, Color{0.85f, 0.94f, 1.f, 0.7f});
    s.Line(50, 70, 50, 82, 2, Color{0.85f, 0.94f, 1.f, 0.9f});
    s.Ellipse(50, 84, 14, 3, Color{0.85f, 0.94f, 1.f, 0.9f});
    s.Circle(40, 36, 10, flavour[0]);
    s.Circle(60, 36, 10, flavour[4]);
    s.Circle(50, 26, 10, flavour[1]);
    s.Circle(50, 14, 4, Hsv(0.0f, 0.85f, 0.85f));
    return;
  }
  Glass(s, 34, 86, 19, 14, c, 0.9f);
  Cream(s, 50, 32, 13);
  s.Circle(50, 18, 4.5f, Hsv(0.0f, 0.85f, 0.85f));
  Straw(s, 58, 30, 68, 8, Hsv(0.58f, 0.6f, 0.9f));
  if (level == 5) s.Circle(38, 26, 7, flavour[4]);
  if (level >= 7) {
    s.Twinkle(24, 30, 6);
    s.Twinkle(78, 50, 5);
  }
}

void Recipes(Sketch& s, int level) {
  const Color paper{1.f, 0.97f, 0.88f, 1.f};
  if (level <= 3) {
    // Sheet and text grow together: level 1 is 20 by 23 in half-sizes with three lines, level 3 is
    // 28 by 29 with five. Lines are 7 apart, and every second one is 6 shorter.
    const float hw = 16 + level * 4, hh = 20 + level * 3;
    s.Box(50, 54, hw, hh, 2, paper);
    for (int i = 0; i < 2 + level; ++i) {
      s.FlatLine(50 - hw + 6, 54 - hh + 9 + i * 7, 50 + hw - 8 - (i % 2) * 6, 54 - hh + 9 + i * 7, 1.1f,
                 Hsv(0.6f, 0.3f, 0.6f));
    }
    if (level >= 2) s.Circle(50 + hw - 8, 54 - hh + 8, 4, Hsv(0.0f, 0.7f, 0.85f));
    return;
  }
  const Color cover = level >= 8 ? Gold() : Hsv(0.02f + 0.12f * (level - 4), 0.65f, 0.8f);
  // Cover and paper are the same size, so the pages show just because the paper is pushed down by
  // half of thick. That strip grows from 2 at level 4 to 5 at level 8.
  const float thick = 4 + (level - 4) * 1.5f;
  s.Box(50, 56 + thick / 2, 30, 30, 4, paper);
  s.Box(50, 54, 30, 30, 4, cover);
  s.FlatBox(24, 54, 3, 28, 1, Shade(cover, 0.7f));
  s.Box(54, 44, 16, 6, 2, paper);
  s.Star(54, 64, 8, 4, 5, level >= 8 ? Color::White() : Gold());
}

}  // namespace

// The return value tells whether the chain belongs here, not whether the level has its own
// picture. For other chains the sketch is left untouched.
bool DrawDrink(Sketch& s, int chain, int level) {
  switch (chain) {
    case 8:
      Coffee(s, level);
      return true;
    case 9:
      Juices(s, level);
      return true;
    case 17:
      Teas(s, level);
      return true;
    case 19:
      Shakes(s, level);
      return true;
    case 500:
      Recipes(s, level);
      return true;
    case 501:  // the recipe stand: the grandest book on its stand
      // The level passed in is ignored; 8 is the first level with the gold cover and white star.
      Recipes(s, 8);
      return true;
    default:
      return false;
  }
}

// Appliance art draws a teapot too (the tea service's producers).
void DrawTeapot(Sketch& s, float x, float y, float k, Color body) { Teapot(s, x, y, k, body); }
void DrawTeacup(Sketch& s, float x, float y, float k, Color cup, Color tea) { Teacup(s, x, y, k, cup, tea); }

}  // namespace mk::art::items
