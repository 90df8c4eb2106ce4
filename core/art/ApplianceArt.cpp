// The producers and the parts they are merged from: fridge, oven, espresso
// machine, spice rack, stove, dish cabinet, tea service and blender.
#include <cmath>

#include "core/art/ItemArt.h"

namespace mk::art::items {
namespace {

// The near-white body colour of fridges, ovens and stoves at levels without a paint of their own.
const Color kEnamel{0.96f, 0.97f, 0.99f, 1.f};
// Partly transparent, so the body drawn beneath shows through.
const Color kGlass{0.7f, 0.88f, 1.f, 0.8f};

// Trim: steel on the machines, gold on the grand one.
Color Trim(int level) { return level >= 8 ? Gold() : Steel(); }

// The machines' paint from level 6 on: each upper level has its own.
Color Paint(int level, Color base) {
  // Levels above 8 get the base colour again, although Trim and Crown treat them like 8.
  switch (level) {
    case 6:
      return Hsv(0.0f, 0.65f, 0.82f);
    case 7:
      return Hsv(0.45f, 0.45f, 0.6f);
    case 8:
      return Hsv(0.12f, 0.45f, 1.f);
    default:
      return base;
  }
}

// Draws nothing below level 7. Level 7 gets a small star with radii 7 and 3.5, and levels from 8
// on one with 10 and 5. Painters call it last, so the star lies over the body.
void Crown(Sketch& s, int level, float y) {
  if (level < 7) return;
  s.Star(50, y, level >= 8 ? 10 : 7, level >= 8 ? 5 : 3.5f, 5, Gold());
}

// Levels 1 and 2 are separate pictures of parts; every other level shares one fridge whose size
// and details follow from the level. Coordinates grow downwards, and Box takes a centre and half
// sizes.
void Fridge(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Box(50, 58, 34, 16, 5, Hsv(0.55f, 0.45f, 0.95f));
      // Two rows of four cubes, at x 30, 43.3, 56.6 and 69.9 and y 52 and 64.
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
          s.Box(30 + c * 13.3f, 52 + r * 12, 5, 4.5f, 1.5f, Color{0.92f, 0.98f, 1.f, 1});
      return;
    case 2:
      s.Box(50, 62, 32, 20, 5, Hsv(0.57f, 0.6f, 0.85f));
      s.Box(50, 38, 34, 6, 3, Porcelain());
      s.Box(50, 30, 10, 3, 1.5f, Hsv(0.57f, 0.6f, 0.6f));
      s.FlatBox(50, 64, 16, 6, 2, Color{1, 1, 1, 0.7f});
      return;
    default: {
      // Glass comes at level 6 and again from 8; level 7 has solid doors and a blue body instead.
      const bool two = level >= 5, glass = level == 6 || level >= 8;
      const float hw = level == 3 ? 18 : (two ? 30 : 22), top = level == 3 ? 34 : 14;
      const Color body = level >= 7 ? Hsv(0.55f, 0.25f, 0.95f) : kEnamel;
      // Centre and half height are derived from top so that the foot stays at 86. Level 3 has top
      // 34, giving centre 60 and half height 26; level 4 has top 14, giving 50 and 36.
      s.Box(50, (top + 86) / 2, hw, (86 - top) / 2, 6, body);
      // Double doors meet at a vertical seam. A single-door fridge gets a horizontal split 36% of
      // the way down, which is y 39.92 for level 4.
      if (two)
        s.FlatLine(50, top + 3, 50, 83, 1.2f, kSketchInk);
      else
        s.FlatLine(50 - hw + 2, top + (86 - top) * 0.36f, 50 + hw - 2, top + (86 - top) * 0.36f, 1.2f,
                   kSketchInk);
      if (glass) {
        // Fills the left door only: with hw 30 the pane runs from x 24.5 to 44.5, short of the
        // seam at 50. The food circles at x 32, 37 and 42 fall inside it.
        s.FlatBox(50 - hw / 2 - 0.5f, 50, hw / 2 - 5, 26, 3, kGlass);
        for (int i = 0; i < 3; ++i)
          s.FlatCircle(36 - (two ? 4 : 0) + i * 5, 56 + i * 6, 3, Hsv(i * 0.3f, 0.7f, 0.9f));
      }
      // With two doors the handles sit 4 either side of the seam; a single door has its handle 6
      // in from the right edge.
      const float hx = two ? 46.f : 50 + hw - 6;
      s.Box(hx, top + 14, 2, 7, 1, Trim(level));
      if (two) s.Box(54, top + 14, 2, 7, 1, Trim(level));
      s.Gloss(50 - hw + 6, top + 20, 2, 8);
      Crown(s, level, top - 2);
      return;
    }
  }
}

// From level 3 on, a control strip sits above one door, or above two from level 5.
void Oven(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Box(50, 62, 36, 10, 3, Steel());
      for (int i = 0; i < 3; ++i) s.Ellipse(30 + i * 20, 55, 8, 5, Hsv(0.08f, 0.6f, 0.9f));
      return;
    case 2:
      s.Box(50, 60, 30, 20, 9, Hsv(0.0f, 0.65f, 0.88f));
      s.Box(40, 38, 7, 6, 2, Hsv(0.09f, 0.6f, 0.9f));
      s.Box(60, 38, 7, 6, 2, Hsv(0.09f, 0.6f, 0.9f));
      s.FlatBox(50, 44, 24, 1.5f, 1, kSketchInk);
      s.Box(82, 58, 3, 6, 1, Steel());
      return;
    default: {
      const bool twin = level >= 5;
      const Color body =
          level == 6 ? Hsv(0.07f, 0.3f, 0.75f) : (level >= 7 ? Hsv(0.0f, 0.6f, 0.75f) : kEnamel);
      const float top = level == 3 ? 34.f : 20.f;
      s.Box(50, (top + 86) / 2, 34, (86 - top) / 2, 6, body);
      s.FlatBox(50, top + 7, 30, 4, 2, Shade(body, 0.85f));
      for (int i = 0; i < 3; ++i) s.Circle(36 + i * 14, top + 7, 3, Trim(level));
      const int doors = twin ? 2 : 1;
      // The 18 leaves 16 above the doors for the control strip and 2 below them. With top 20 the
      // area is 48.
      const float area = 86 - top - 18;
      for (int d = 0; d < doors; ++d) {
        // Doors share the area equally. With top 20, one door is centred at y 60; two are 24 high
        // each, centred at 48 and 72. The inner pane's half height is dh / 2 - 6, so four doors
        // would shrink it to 0.
        const float dh = area / doors, cy = top + 16 + dh * (d + 0.5f);
        s.Box(50, cy, 26, dh / 2 - 2, 4, Hsv(0.07f, 0.5f, 0.35f));
        s.FlatBox(50, cy + 1, 22, dh / 2 - 6, 3, Hsv(0.08f, 0.85f, 0.95f, 0.85f));
        s.FlatBox(50, cy - dh / 2 + 4, 18, 1.2f, 1, Trim(level));
      }
      Crown(s, level, top - 4);
      return;
    }
  }
}

void Espresso(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Shape(Below(Circle(s.P(50, 60), s.D(26)), s.P(0, 40).y), 50, 62, 26, Hsv(0.55f, 0.45f, 0.8f));
      s.Line(74, 58, 86, 44, 3, Hsv(0.55f, 0.45f, 0.8f));
      s.Box(50, 38, 18, 3, 2, Hsv(0.55f, 0.45f, 0.6f));
      // Taking the circle of radius 5 out of the one of radius 9 leaves a ring 4 wide.
      s.Shape(Subtract(Circle(s.P(50, 30), s.D(9)), Circle(s.P(50, 30), s.D(5))), 50, 30, 9, kSketchInk);
      return;
    case 2:
      s.Poly({{36, 84}, {64, 84}, {58, 58}, {42, 58}}, Steel());
      s.Poly({{40, 56}, {60, 56}, {66, 28}, {34, 28}}, Steel());
      s.Poly({{66, 30}, {74, 28}, {66, 38}}, Steel());
      s.Box(26, 44, 4, 10, 2, kSketchInk);
      s.Box(50, 24, 4, 3, 1, kSketchInk);
      return;
    default: {
      // Half widths are 22 at level 3, 30 at level 4 and 36 from level 5, where the second brewing
      // head needs the room.
      const float hw = level == 3 ? 22 : (level >= 5 ? 36 : 30);
      const Color body = Paint(level, Steel());
      s.Box(50, 28, hw, 10, 4, body);
      s.Box(50, 80, hw, 5, 3, Shade(body, 0.8f));
      // Each column is 6 in from the edge with half width 6, so its outer side is flush with the
      // body. It runs from y 32 to 76 and overlaps both the top box and the base, leaving no gap.
      s.Box(50 - hw + 6, 54, 6, 22, 2, body);
      s.Box(50 + hw - 6, 54, 6, 22, 2, body);
      const int heads = level >= 5 ? 2 : 1;
      for (int h = 0; h < heads; ++h) {
        // One head stands in the middle, two at x 40 and 60. The head ends at y 46 and the cup
        // starts at 58; the coffee line from 47 to 58 joins them.
        const float x = heads == 1 ? 50.f : 40.f + h * 20.f;
        s.Box(x, 42, 5, 4, 1.5f, kSketchInk);
        s.Box(x, 66, 7, 8, 2, Porcelain());
        s.FlatLine(x, 47, x, 58, 1, Hsv(0.06f, 0.75f, 0.4f));
      }
      s.Circle(50 + hw - 12, 28, 3, level >= 8 ? Gold() : Hsv(0.3f, 0.7f, 0.8f));
      s.Gloss(50 - hw + 8, 26, 6, 2);
      Crown(s, level, 14);
      return;
    }
  }
}

// The point x, y is the centre of the glass, not of the whole jar: with the lid it reaches from y
// - 12.5k to y + 9k. The spice goes over the glass, so it keeps its full colour.
void SpiceJar(Sketch& s, float x, float y, float k, Color spice) {
  s.Box(x, y, 6 * k, 9 * k, 2 * k, Color{0.85f, 0.94f, 1.f, 0.7f});
  s.FlatBox(x, y + 2 * k, 4.5f * k, 6 * k, 1.5f * k, spice);
  s.Box(x, y - 10 * k, 6 * k, 2.5f * k, 1 * k, Wood());
}

void SpiceRack(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Shape(Union(RoundedBox(s.P(50, 62), {s.D(14), s.D(22)}, s.D(6)), Circle(s.P(50, 38), s.D(12))), 50,
              54, 30, Porcelain());
      s.Ellipse(50, 32, 10, 5, Steel());
      for (int i = -1; i <= 1; ++i) s.FlatCircle(50 + i * 4, 31, 1, kSketchInk);
      return;
    case 2:
      s.Shape(Union(RoundedBox(s.P(50, 64), {s.D(12), s.D(20)}, s.D(4)), Circle(s.P(50, 38), s.D(11))), 50,
              54, 30, Wood());
      s.Box(50, 24, 3, 6, 1, kSketchInk);
      s.FlatBox(50, 60, 12, 2, 0, Shade(Wood(), 0.7f));
      return;
    default: {
      // Level 3 has one shelf, 4 and 5 have two, and higher levels three; a shelf holds three
      // jars, or four from level 5.
      const int shelves = level == 3 ? 1 : (level >= 6 ? 3 : 2);
      const int perShelf = level >= 5 ? 4 : 3;
      // Level 6 keeps plain wood although Paint has a colour for it; paint starts at 7 here.
      const Color wood = level >= 7 ? Paint(level, Wood()) : Wood();
      // Each shelf needs 22 of height plus 4 for the frame, so two shelves put the top at 36 and
      // three at 14.
      const float top = 84 - shelves * 22 - 4;
      s.Box(50, (top + 86) / 2, 36, (86 - top) / 2, 4, wood);
      s.FlatBox(50, (top + 86) / 2, 32, (86 - top) / 2 - 4, 2, Shade(wood, 0.7f));
      for (int r = 0; r < shelves; ++r) {
        const float y = 84 - r * 22;
        s.FlatBox(50, y - 2, 33, 2, 1, Shade(wood, 1.2f));
        for (int i = 0; i < perShelf; ++i) {
          // Centres the row on x 50. Four jars stand at 27.5, 42.5, 57.5 and 72.5, three at 31, 50
          // and 69.
          const float x = 50 + (i - (perShelf - 1) / 2.f) * (perShelf == 4 ? 15.f : 19.f);
          // At this scale a jar's foot is at y - 3.45, just inside the shelf board that spans y -
          // 4 to y. The hue moves on by two steps per shelf, so jars above each other differ; the
          // largest, 0.93, stays below a full turn.
          SpiceJar(s, x, y - 12, 0.95f, Hsv(0.02f + (i + r * 2) * 0.13f, 0.75f, 0.85f));
        }
      }
      Crown(s, level, top - 6);
      return;
    }
  }
}

// The point x, y is the centre of the round base, and the tip of the triangle is 14k above it. The
// union gives the drop one outline, and the lighter core is laid on top.
void Flame(Sketch& s, float x, float y, float k) {
  s.Shape(Union(Circle(s.P(x, y), s.D(5 * k)),
                Polygon({s.P(x - 5 * k, y), s.P(x, y - 14 * k), s.P(x + 5 * k, y)})),
          x, y - 5 * k, 14 * k, Hsv(0.06f, 0.85f, 1.f));
  s.FlatCircle(x, y + 1 * k, 2.5f * k, Hsv(0.14f, 0.7f, 1.f));
}

void Stove(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Box(50, 72, 18, 8, 3, Hsv(0.55f, 0.4f, 0.5f));
      s.Ellipse(50, 62, 16, 4, kSketchInk);
      Flame(s, 50, 58, 1.6f);
      return;
    case 2:
      s.Box(50, 64, 34, 12, 4, kSketchInk);
      s.FlatEllipse(50, 60, 22, 5, Hsv(0.03f, 0.8f, 0.9f));
      s.FlatEllipse(50, 60, 14, 3, Hsv(0.08f, 0.8f, 1.f));
      s.Circle(80, 70, 3, Steel());
      return;
    default: {
      const int burners = level == 3 ? 2 : (level >= 5 ? 4 : 3);
      // Level 6 is dark grey in place of Paint's red; 7 and 8 use Paint, and the rest are enamel.
      const Color body = level == 6 ? Hsv(0.0f, 0.0f, 0.3f) : Paint(level, kEnamel);
      s.Box(50, 64, 36, 22, 5, body);
      s.Box(50, 40, 38, 5, 3, Steel());
      for (int b = 0; b < burners; ++b) {
        // Centres the burners on x 50: two at 39 and 61, three at 28, 50 and 72, four at 23, 41,
        // 59 and 77. The tighter step of 18 keeps four within the top plate.
        const float x = 50 + (b - (burners - 1) / 2.f) * (burners == 4 ? 18.f : 22.f);
        s.FlatEllipse(x, 36, 7, 2.5f, kSketchInk);
        Flame(s, x, 34, 0.9f);
      }
      s.Box(50, 70, 28, 12, 3, Hsv(0.07f, 0.5f, 0.35f));
      s.FlatBox(50, 71, 24, 8, 2, Hsv(0.08f, 0.85f, 0.95f, 0.8f));
      for (int i = 0; i < 4; ++i) s.Circle(26 + i * 16, 50, 2.5f, Trim(level));
      Crown(s, level, 20);
      return;
    }
  }
}

// From level 3 on, the upper part shows plates behind glass and the lower part is a pair of
// cupboard doors.
void DishCabinet(Sketch& s, int level) {
  const Color plate = Hsv(0.58f, 0.3f, 0.98f);
  switch (level) {
    case 1:
      s.Box(50, 62, 38, 5, 2, Wood());
      s.Line(20, 66, 20, 80, 2, Shade(Wood(), 0.8f));
      s.Line(80, 66, 80, 80, 2, Shade(Wood(), 0.8f));
      s.Ellipse(38, 52, 9, 6, plate);
      s.Box(62, 50, 8, 7, 2, Porcelain());
      return;
    case 2:
      // Plates 13 apart with radius 14 overlap, each over the one before. The rack comes last and
      // hides their lower edges.
      for (int i = 0; i < 4; ++i) s.Circle(30 + i * 13, 52, 14, plate);
      s.Box(50, 70, 36, 6, 2, Steel());
      return;
    default: {
      const Color wood = level >= 6 ? Paint(level, Wood()) : Hsv(0.1f, 0.35f, 0.9f);
      const float top = level == 3 ? 36.f : 16.f;
      const float hw = level >= 5 ? 36.f : 30.f;
      s.Box(50, (top + 86) / 2, hw, (86 - top) / 2, 4, wood);
      s.Box(50, top, hw + 3, 4, 2, Shade(wood, 0.85f));
      const float glassBottom = level == 3 ? 62.f : 58.f;
      // The pane stays 6 below the top and 2 above glassBottom: for level 4 it spans y 22 to 56.
      s.FlatBox(50, (top + glassBottom) / 2 + 2, hw - 5, (glassBottom - top) / 2 - 4, 2, kGlass);
      const int rows = level == 3 ? 1 : 2;
      for (int r = 0; r < rows; ++r) {
        // With top 16 the plate rows are at y 28 and 46, both inside the glass. Changing the row
        // step of 18 means checking glassBottom too.
        const float y = top + 12 + r * 18;
        // The offset is half of the count less one: 1.5 for four plates and 1 for three. It must
        // change together with the loop's limit.
        for (int i = 0; i < (level >= 5 ? 4 : 3); ++i)
          s.Circle(50 + (i - (level >= 5 ? 1.5f : 1.f)) * 15, y, 6.5f, plate);
      }
      // The seam starts below the glass, so only the cupboard doors are divided; the knobs sit 5
      // either side of it.
      s.FlatLine(50, glassBottom + 4, 50, 84, 1.2f, kSketchInk);
      s.Circle(45, 72, 2, Trim(level));
      s.Circle(55, 72, 2, Trim(level));
      Crown(s, level, top - 6);
      return;
    }
  }
}

// Unlike the other painters, this one has separate pictures for levels 6 and 7 as well, so the
// shared teapot serves 4, 5 and 8 upwards.
void TeaService(Sketch& s, int level) {
  switch (level) {
    case 1:
      DrawTeacup(s, 48, 54, 1.1f, Porcelain(), Hsv(0.07f, 0.8f, 0.7f));
      return;
    case 2:
      DrawTeacup(s, 36, 58, 0.75f, Porcelain(), Hsv(0.07f, 0.8f, 0.7f));
      DrawTeacup(s, 66, 50, 0.75f, Hsv(0.58f, 0.35f, 0.95f), Hsv(0.22f, 0.6f, 0.75f));
      return;
    case 3:
      s.Box(50, 72, 40, 7, 3, Steel());
      DrawTeacup(s, 34, 58, 0.6f, Porcelain(), Hsv(0.07f, 0.8f, 0.7f));
      DrawTeacup(s, 64, 58, 0.6f, Porcelain(), Hsv(0.07f, 0.8f, 0.7f));
      return;
    case 6: {  // a samovar
      const Color brass = Hsv(0.1f, 0.65f, 0.85f);
      s.Box(50, 80, 16, 4, 2, brass);
      s.Ellipse(50, 56, 22, 24, brass);
      s.Box(50, 28, 10, 5, 2, brass);
      s.Line(72, 60, 80, 64, 2.5f, kSketchInk);
      s.Gloss(40, 48, 4, 10);
      return;
    }
    case 7:  // a tea cart
      s.Box(50, 40, 38, 4, 2, Wood());
      s.Box(50, 70, 38, 4, 2, Wood());
      s.Line(16, 40, 16, 76, 2, Steel());
      s.Line(84, 40, 84, 76, 2, Steel());
      s.Circle(22, 82, 5, kSketchInk);
      s.Circle(78, 82, 5, kSketchInk);
      DrawTeapot(s, 44, 24, 0.55f, Porcelain());
      DrawTeacup(s, 50, 58, 0.5f, Porcelain(), Hsv(0.07f, 0.8f, 0.7f));
      return;
    default:
      DrawTeapot(s, 50, 54, level == 4 ? 1.05f : 1.15f,
                 level == 4 ? Hsv(0.58f, 0.35f, 0.95f) : (level >= 8 ? Hsv(0.12f, 0.4f, 1.f) : Porcelain()));
      // Levels 4 and 5 are too low for a star and 7 has returned earlier, so it shows only from
      // level 8.
      Crown(s, level, 16);
      return;
  }
}

// Levels 1 to 3 are the parts; from 4 on, jugs stand on a motor base, one at level 4 and two from
// level 5.
void Blender(Sketch& s, int level) {
  switch (level) {
    case 1:
      s.Poly({{34, 26}, {66, 26}, {62, 82}, {38, 82}}, Color{0.85f, 0.94f, 1.f, 0.65f});
      s.Gloss(41, 52, 2.5f, 16);
      return;
    case 2:
      s.Poly({{36, 36}, {64, 36}, {60, 84}, {40, 84}}, Steel());
      s.Box(50, 30, 13, 6, 2, Steel());
      s.Box(50, 20, 6, 5, 2, Steel());
      s.Gloss(42, 56, 2.5f, 14);
      return;
    case 3:
      s.Box(50, 36, 24, 12, 8, Hsv(0.95f, 0.4f, 1.f));
      s.Box(66, 52, 6, 14, 3, Hsv(0.95f, 0.4f, 0.9f));
      s.Line(42, 48, 42, 78, 1.5f, Steel());
      s.Line(54, 48, 54, 78, 1.5f, Steel());
      s.Ellipse(42, 80, 4, 6, Steel());
      s.Ellipse(54, 80, 4, 6, Steel());
      return;
    default: {
      const int jugs = level >= 5 ? 2 : 1;
      // The base is pink at levels 4 and 5, blue at 6 and 7, and gold from 8.
      const Color base =
          level >= 8 ? Gold() : (level >= 6 ? Hsv(0.58f, 0.5f, 0.8f) : Hsv(0.95f, 0.45f, 0.95f));
      const float hw = jugs == 1 ? 22.f : 36.f;
      s.Box(50, 76, hw, 10, 4, base);
      s.Circle(50, 78, 3, Porcelain());
      for (int j = 0; j < jugs; ++j) {
        // Two jugs stand at x 34 and 66. With a half width of 14 at the rim they leave a gap of 4,
        // and their lids, 1 wider on each side, a gap of 2.
        const float x = jugs == 1 ? 50.f : 34.f + j * 32.f;
        s.Poly({{x - 14, 22}, {x + 14, 22}, {x + 10, 64}, {x - 10, 64}}, Color{0.85f, 0.94f, 1.f, 0.7f});
        // The drink follows the jug's taper, starting 18 below its rim. Below level 7 each jug has
        // its own hue, 0.08 and 0.28; from 7 both are pink.
        s.FlatPoly({{x - 12, 40}, {x + 12, 40}, {x + 9, 62}, {x - 9, 62}},
                   level >= 7 ? Hsv(0.95f, 0.6f, 0.95f) : Hsv(0.08f + j * 0.2f, 0.7f, 1.f));
        s.Box(x, 20, 15, 3, 2, kSketchInk);
      }
      Crown(s, level, 10);
      return;
    }
  }
}

}  // namespace

// Returns false, with nothing drawn, for a chain that has no painter here. The level is passed on
// unchecked, and each painter's default branch takes any level without a case of its own.
bool DrawAppliance(Sketch& s, int chain, int level) {
  switch (chain) {
    case 1:
      Fridge(s, level);
      return true;
    case 4:
      Oven(s, level);
      return true;
    case 7:
      Espresso(s, level);
      return true;
    case 10:
      SpiceRack(s, level);
      return true;
    case 12:
      Stove(s, level);
      return true;
    case 15:
      DishCabinet(s, level);
      return true;
    case 16:
      TeaService(s, level);
      return true;
    case 18:
      Blender(s, level);
      return true;
    default:
      return false;
  }
}

}  // namespace mk::art::items
