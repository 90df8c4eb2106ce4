// Currencies, boxes, chests and the lucky gift.
#include <algorithm>
#include <cmath>

#include "core/art/ItemArt.h"

namespace mk::art::items {
namespace {

// Bolt is only ever called with kBolt here, so changing this one value recolours the energy items,
// the snack boxes and the unlimited-energy badge together.
const Color kBolt = Hsv(0.14f, 0.85f, 1.f);
const Color kGem = Hsv(0.93f, 0.65f, 0.97f);
const Color kCardboard = Hsv(0.08f, 0.5f, 0.8f);

// Coordinates are design units with y growing downward and 50 as the middle of the picture. k
// scales the outline about (x, y): the bolt is 60 * k high, so k = 1.4 at y 52 reaches from 10 to
// 94, while k = 0.4 gives a 24 unit mark for a box front.
void Bolt(Sketch& s, float x, float y, float k, Color c) {
  s.Poly({{x + 6 * k, y - 30 * k},
          {x - 18 * k, y + 4 * k},
          {x - 2 * k, y + 4 * k},
          {x - 8 * k, y + 30 * k},
          {x + 18 * k, y - 6 * k},
          {x + 2 * k, y - 6 * k}},
         c);
  s.FlatLine(x + 2 * k, y - 22 * k, x - 8 * k, y - 4 * k, 1.6f * k, Color{1, 1, 1, 0.5f});
}

void Coin(Sketch& s, float x, float y, float r) {
  s.Circle(x, y, r, Gold());
  s.FlatCircle(x, y, r * 0.74f, Shade(Gold(), 0.88f));
  s.Star(x, y, r * 0.45f, r * 0.2f, 5, Shade(Gold(), 1.3f));
  s.Gloss(x - r * 0.45f, y - r * 0.45f, r * 0.18f, r * 0.12f, 0.7f);
}

// A coin lying flat, squashed to about a third of its radius in height. Callers stack these from
// the bottom up, so each higher coin covers the back of the one beneath.
void CoinEdge(Sketch& s, float x, float y, float r) {
  s.Ellipse(x, y, r, r * 0.32f, Gold());
  s.FlatEllipse(x, y - r * 0.05f, r * 0.7f, r * 0.18f, Shade(Gold(), 1.2f));
}

void Gem(Sketch& s, float x, float y, float k, Color c) {
  s.Poly({{x - 26 * k, y - 8 * k},
          {x - 14 * k, y - 24 * k},
          {x + 14 * k, y - 24 * k},
          {x + 26 * k, y - 8 * k},
          {x, y + 28 * k}},
         c);
  s.FlatPoly({{x - 14 * k, y - 8 * k}, {x + 14 * k, y - 8 * k}, {x, y + 20 * k}}, Shade(c, 1.25f));
  s.FlatPoly({{x - 14 * k, y - 22 * k}, {x - 2 * k, y - 22 * k}, {x - 8 * k, y - 10 * k}},
             Color{1, 1, 1, 0.55f});
}

// The round body and the flared mouth are joined with Union and painted as one piece. The triangle
// is widest at y - 20 * k and narrows downward, so the tie drawn across it at y - 16 * k leaves a
// little cloth showing above the knot.
void Sack(Sketch& s, float x, float y, float k, Color c) {
  s.Shape(Union(Circle(s.P(x, y + 6 * k), s.D(24 * k)),
                Polygon({s.P(x - 10 * k, y - 20 * k), s.P(x + 10 * k, y - 20 * k), s.P(x, y)})),
          x, y, 30 * k, c);
  s.Box(x, y - 16 * k, 11 * k, 3 * k, 1.5f * k, Shade(c, 0.7f));
}

// Box takes a centre and half sizes, so at k = 1 the body spans y 44 to 84 and meets the lid band
// around y 46. The centre heights are fixed and k scales only sizes and the strap offset, so the
// parts line up as laid out at k = 1, the value the callers pass.
void Chest(Sketch& s, Color wood, Color band, float k) {
  s.Box(50, 64, 36 * k, 20 * k, 4 * k, wood);
  s.Shape(Below(RoundedBox(s.P(50, 44), {s.D(36 * k), s.D(16 * k)}, s.D(14 * k)), s.P(0, 44 - 16 * k).y), 50,
          44, 36 * k, Shade(wood, 1.1f));
  s.FlatBox(50, 46, 36 * k, 2.5f * k, 0, band);
  // Stepping by 2 visits just -1 and 1, which puts straps at x 26 and 74 and leaves the middle
  // free for the lock.
  for (int i = -1; i <= 1; i += 2) s.FlatBox(50 + i * 24 * k, 58, 3 * k, 26 * k, 0, band);
  s.Box(50, 50, 6 * k, 8 * k, 2 * k, Gold());
}

// Sparkles mark the last two levels of a chain, with top being the highest one. With top = 6,
// level 5 gets the small left sparkle and level 6 gets both.
void ValueLevelExtras(Sketch& s, int level, int top) {
  if (level >= top) s.Twinkle(80, 22, 7);
  if (level >= top - 1) s.Twinkle(20, 30, 5);
}

void Energy(Sketch& s, int level) {
  switch (level) {
    case 1:
      Bolt(s, 50, 52, 1.4f, kBolt);
      return;
    case 2:  // a can
      s.Box(50, 56, 18, 28, 6, Hsv(0.55f, 0.7f, 0.85f));
      s.Box(50, 28, 16, 3, 2, Steel());
      Bolt(s, 50, 58, 0.55f, kBolt);
      return;
    case 3:  // a bottle
      s.Shape(Union(RoundedBox(s.P(50, 62), {s.D(18), s.D(22)}, s.D(8)),
                    RoundedBox(s.P(50, 32), {s.D(7), s.D(12)}, s.D(3))),
              50, 52, 34, Hsv(0.3f, 0.7f, 0.8f));
      s.Box(50, 18, 8, 3, 1.5f, Hsv(0.0f, 0.7f, 0.85f));
      Bolt(s, 50, 62, 0.5f, kBolt);
      return;
    case 4:  // a crate of cans
      // The cans go down first, spanning y 26 to 54. The crate front starts at y 50 and covers
      // their lower ends, so they seem to stand inside it.
      for (int i = -1; i <= 1; ++i) s.Box(50 + i * 20, 40, 9, 14, 3, Hsv(0.55f, 0.7f, 0.85f));
      s.Box(50, 66, 38, 16, 3, Wood());
      Bolt(s, 50, 66, 0.45f, kBolt);
      return;
    // Any level without its own case lands here, so levels above 5 repeat the barrel with both
    // sparkles.
    default:  // a barrel
      s.Box(50, 54, 30, 32, 12, Hsv(0.08f, 0.6f, 0.65f));
      s.FlatBox(50, 34, 30, 2.5f, 0, Steel());
      s.FlatBox(50, 74, 30, 2.5f, 0, Steel());
      Bolt(s, 50, 54, 0.6f, kBolt);
      ValueLevelExtras(s, level, 5);
      return;
  }
}

void Coins(Sketch& s, int level) {
  switch (level) {
    case 1:
      Coin(s, 50, 52, 30);
      return;
    case 2:
      for (int i = 0; i < 3; ++i) CoinEdge(s, 50, 74 - i * 9, 26);
      Coin(s, 56, 40, 18);
      return;
    case 3:
    case 4: {
      const Color pouch = level == 3 ? Hsv(0.07f, 0.55f, 0.7f) : Hsv(0.95f, 0.6f, 0.75f);
      Sack(s, 50, 56, 1.1f, pouch);
      Coin(s, 50, 62, 12);
      // The sack's tie sits at 56 - 16 * 1.1 = 38.4, so this gold bar lies over it and must be
      // drawn after Sack.
      if (level == 4) s.Box(50, 37, 12, 2.5f, 1, Gold());
      return;
    }
    default:
      Chest(s, level >= 6 ? Hsv(0.0f, 0.65f, 0.65f) : Wood(), Steel(), 1.f);
      // The middle coin is raised by 4, giving centres at y 28, 24 and 28 along the top edge of
      // the lid.
      for (int i = -1; i <= 1; ++i) Coin(s, 50 + i * 16, 28 - (i == 0 ? 4 : 0), 9);
      ValueLevelExtras(s, level, 6);
      return;
  }
}

void Gems(Sketch& s, int level) {
  switch (level) {
    case 1:
      Gem(s, 50, 54, 1.1f, kGem);
      return;
    case 2:
      Gem(s, 34, 62, 0.6f, Hsv(0.55f, 0.6f, 0.95f));
      Gem(s, 66, 62, 0.6f, Hsv(0.3f, 0.6f, 0.85f));
      // The large gem comes last because it overlaps the inner halves of the two small ones.
      Gem(s, 50, 46, 0.75f, kGem);
      return;
    case 3:
      Sack(s, 50, 58, 1.1f, Hsv(0.75f, 0.45f, 0.7f));
      Gem(s, 50, 66, 0.4f, kGem);
      return;
    default:
      Chest(s, Hsv(0.72f, 0.45f, 0.55f), Gold(), 1.f);
      Gem(s, 50, 26, 0.45f, kGem);
      ValueLevelExtras(s, level, 4);
      return;
  }
}

// Every offset is measured from (50, 50) and multiplied by k, so the whole glass grows about its
// centre. The outline narrows from 36 * k wide at the ends to 6 * k at the waist. Sand is painted
// after the translucent glass, and the side posts at 22 * k stand outside the glass but within the
// 24 * k caps.
void Hourglass(Sketch& s, Color frame, float k) {
  s.Box(50, 50 - 34 * k, 24 * k, 4 * k, 2 * k, frame);
  s.Box(50, 50 + 34 * k, 24 * k, 4 * k, 2 * k, frame);
  s.Poly({{50 - 18 * k, 50 - 30 * k},
          {50 + 18 * k, 50 - 30 * k},
          {50 + 3 * k, 50},
          {50 + 18 * k, 50 + 30 * k},
          {50 - 18 * k, 50 + 30 * k},
          {50 - 3 * k, 50}},
         Color{0.85f, 0.94f, 1.f, 0.7f});
  const Color sand = Hsv(0.11f, 0.6f, 1.f);
  s.FlatPoly({{50 - 10 * k, 50 - 14 * k}, {50 + 10 * k, 50 - 14 * k}, {50, 50 - 2 * k}}, sand);
  s.FlatPoly({{50 - 16 * k, 50 + 28 * k}, {50 + 16 * k, 50 + 28 * k}, {50, 50 + 14 * k}}, sand);
  s.FlatLine(50, 50, 50, 50 + 20 * k, 0.8f * k, sand);
  s.Line(50 - 22 * k, 50 - 30 * k, 50 - 22 * k, 50 + 30 * k, 2 * k, frame);
  s.Line(50 + 22 * k, 50 - 30 * k, 50 + 22 * k, 50 + 30 * k, 2 * k, frame);
}

void TimeSkips(Sketch& s, int level) {
  if (level == 5) {  // a clock tower
    s.Box(50, 60, 22, 26, 3, Hsv(0.07f, 0.4f, 0.75f));
    s.Poly({{24, 36}, {76, 36}, {50, 12}}, Hsv(0.0f, 0.6f, 0.7f));
    s.Circle(50, 54, 14, Porcelain());
    s.FlatLine(50, 54, 50, 45, 1.5f, kSketchInk);
    s.FlatLine(50, 54, 57, 57, 1.5f, kSketchInk);
    s.Box(50, 80, 8, 6, 3, Hsv(0.07f, 0.5f, 0.4f));
    return;
  }
  const Color frame[] = {Wood(), Hsv(0.05f, 0.6f, 0.55f), Steel(), Gold()};
  // Levels 1 to 4 take the four frames in order, with sizes from 0.86 to 1.04. Level 6 wraps to
  // index 5 % 4 = 1, and the test for a negative value keeps level 0 or less on the first frame,
  // since % would otherwise yield a negative index.
  Hourglass(s, frame[level - 1 < 0 ? 0 : (level - 1) % 4], 0.8f + 0.06f * level);
}

void UnlimitedEnergy(Sketch& s, int level) {
  // The aura moves by 0.05 in hue and grows by one unit per level: level 1 has hue 0.75 and radius
  // 27, level 6 has 0.5 and 32.
  const Color aura = Hsv(0.8f - 0.05f * level, 0.5f, 1.f, 0.8f);
  s.Circle(50, 54, 26 + level, aura);
  // A chef's hat over the bolt.
  s.Box(50, 34, 16, 6, 2, Porcelain());
  s.Shape(
      Union(Union(Circle(s.P(38, 24), s.D(10)), Circle(s.P(62, 24), s.D(10))), Circle(s.P(50, 18), s.D(12))),
      50, 22, 22, Porcelain());
  Bolt(s, 50, 62, 0.55f, kBolt);
  if (level >= 4) s.Twinkle(80, 30, 5 + level * 0.5f);
  if (level >= 6) s.Twinkle(20, 70, 6);
}

void Boxes(Sketch& s, int chain, int level) {
  if (chain == 201) {  // snack boxes give energy
    const Color lid[] = {Hsv(0.55f, 0.6f, 0.85f), Hsv(0.0f, 0.65f, 0.9f), Hsv(0.95f, 0.5f, 0.75f)};
    s.Box(50, 62, 34, 20, 6, Porcelain());
    // Levels must start at 1 for this index. The three lid colours repeat, so level 4 would reuse
    // the first.
    s.Box(50, 42, 36, 8, 4, lid[(level - 1) % 3]);
    if (level >= 3) s.FlatLine(50, 44, 50, 82, 1.2f, kSketchInk);
    s.Box(50, 32, 10, 3, 1.5f, Shade(lid[(level - 1) % 3], 0.8f));
    Bolt(s, 50, 64, 0.4f, kBolt);
    return;
  }
  if (chain == 203) {  // tip jars give coins
    if (level == 3) {
      s.Box(50, 58, 30, 26, 4, Steel());
      s.Circle(50, 56, 10, Shade(Steel(), 0.8f));
      s.FlatLine(50, 56, 56, 50, 2, kSketchInk);
      Coin(s, 74, 30, 8);
      return;
    }
    const float hw = level == 1 ? 20.f : 26.f;
    s.Box(50, 60, hw, 24, 8, Color{0.85f, 0.94f, 1.f, 0.6f});
    // Coins pile up from y 78 in steps of 6, shifted 4 left and right in turn. Their radius hw - 6
    // plus that shift is hw - 2, so the pile stays 2 units inside the jar walls at either width.
    for (int i = 0; i < (level == 1 ? 3 : 5); ++i) CoinEdge(s, 50 + (i % 2 ? 4.f : -4.f), 78 - i * 6, hw - 6);
    s.Box(50, 34, hw + 2, 4, 2, Hsv(0.07f, 0.55f, 0.6f));
    s.Box(50, 58, 10, 6, 1, Porcelain());
    return;
  }
  // Supply crates hold a bit of everything.
  const Color crate = level == 3 ? Hsv(0.58f, 0.45f, 0.75f) : Wood();
  // The goods are painted before the crate, whose front begins at y 40 and hides their lower
  // parts.
  s.Poly({{30, 40}, {40, 14}, {48, 40}}, Hsv(0.07f, 0.82f, 0.98f));
  s.Circle(58, 36, 10, Hsv(0.01f, 0.78f, 0.92f));
  s.Ellipse(72, 38, 8, 10, Hsv(0.1f, 0.25f, 1.f));
  s.Box(50, 62, 36, 22, 3, crate);
  for (int i = 0; i < 2; ++i) s.FlatBox(50, 54 + i * 16, 34, 1.2f, 0, Shade(crate, 0.7f));
  if (level >= 2) s.Box(50, 62, 10, 8, 2, Porcelain());
  if (level >= 2) s.FlatCircle(50, 62, 3, level == 3 ? Gold() : Hsv(0.3f, 0.6f, 0.7f));
}

void Chests(Sketch& s, int chain, int level) {
  const Color bands[] = {Wood(), Steel(), Gold()};
  // The clamp keeps the index within the three bands, so level 0 gets wood and level 5 gets gold.
  const Color band = bands[std::clamp(level, 1, 3) - 1];
  if (chain == 101) {  // plank crates
    const Color wood = Hsv(0.08f, 0.55f, 0.78f);
    s.Box(50, 56, 34, 30, 3, wood);
    for (int i = 0; i < 3; ++i) s.FlatBox(50, 38 + i * 18, 32, 1.2f, 0, Shade(wood, 0.7f));
    s.Line(20, 30, 80, 82, 3.5f, level == 1 ? Shade(wood, 0.8f) : band);
    s.Line(80, 30, 20, 82, 3.5f, level == 1 ? Shade(wood, 0.8f) : band);
    if (level >= 2) {
      // Only the first entry names std::pair, which fixes the element type for the other three.
      // The brackets sit over the ends of the crossed planks, so they have to follow them.
      for (auto [x, y] : {std::pair{19.f, 29.f}, {81.f, 29.f}, {19.f, 83.f}, {81.f, 83.f}})
        s.Box(x, y, 6, 6, 1.5f, band);
    }
    if (level >= 3) s.Circle(50, 56, 8, Gold());
    return;
  }
  if (chain == 107) {  // chef's chests carry the hat
    Chest(s, level == 3 ? Hsv(0.75f, 0.5f, 0.55f) : Hsv(0.0f, 0.6f, 0.7f), band, 1.f);
    s.Box(50, 22, 10, 4, 1.5f, Porcelain());
    s.Shape(
        Union(Circle(s.P(43, 16), s.D(6)), Union(Circle(s.P(57, 16), s.D(6)), Circle(s.P(50, 12), s.D(7)))),
        50, 15, 14, Porcelain());
    return;
  }
  // Delivery boxes: cardboard and tape.
  const float hw = 26 + level * 4;
  s.Box(50, 60, hw, 22, 2, kCardboard);
  s.Poly({{50 - hw, 38}, {50 + hw, 38}, {50 + hw - 6, 30}, {50 - hw + 6, 30}}, Shade(kCardboard, 1.15f));
  s.FlatBox(50, 50, 7, 14, 0, Hsv(0.12f, 0.3f, 0.95f));
  s.FlatPoly({{40, 64}, {50, 74}, {60, 64}, {54, 64}, {54, 58}, {46, 58}, {46, 64}}, Hsv(0.07f, 0.7f, 0.45f));
  if (level >= 3) s.Line(24, 84, 76, 84, 2, band);
}

void LuckyGift(Sketch& s) {
  const Color box = Hsv(0.95f, 0.6f, 0.9f), ribbon = Gold();
  s.Box(50, 64, 30, 20, 4, box);
  s.Box(50, 42, 34, 7, 3, Shade(box, 1.1f));
  s.FlatBox(50, 62, 5, 22, 0, ribbon);
  s.FlatBox(50, 42, 5, 7, 0, ribbon);
  s.Ellipse(40, 30, 10, 6, ribbon);
  s.Ellipse(60, 30, 10, 6, ribbon);
  // The knot covers the inner ends of both bows and therefore comes after them.
  s.Circle(50, 32, 4, Shade(ribbon, 0.9f));
  s.Twinkle(80, 24, 6);
}

}  // namespace

// Maps a chain number to its painter. An unknown chain returns false with nothing drawn, so the
// caller can tell that the picture is still untouched. Chain 300 ignores the level.
bool DrawBonus(Sketch& s, int chain, int level) {
  switch (chain) {
    case 202:
      Energy(s, level);
      return true;
    case 204:
      Coins(s, level);
      return true;
    case 206:
      Gems(s, level);
      return true;
    case 209:
      TimeSkips(s, level);
      return true;
    case 210:
      UnlimitedEnergy(s, level);
      return true;
    case 201:
    case 203:
    case 205:
      Boxes(s, chain, level);
      return true;
    case 101:
    case 107:
    case 23:
      Chests(s, chain, level);
      return true;
    case 300:
      LuckyGift(s);
      return true;
    default:
      return false;
  }
}

}  // namespace mk::art::items
