/*
 * Turns an item id or a currency name into an icon built from shapes. ParseItemId splits the id
 * into an ItemKey; DrawItemIcon takes shape and hue from LookFor, then paints from back to front:
 * plate or tag, chest or ChainShape outline, gloss and stars, and the badge last. Positions and
 * sizes are fractions of the side length, with y growing downwards, so an icon keeps its
 * proportions at other sizes. The functions share no changing state, so the same key and size give
 * the same drawing.
 */
#include "platform/art/ItemIcons.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/art/Shapes.h"

namespace engine::art {
namespace {

// Must match ChainShape: cases 0 to 10 plus the default make 12. Changing it also moves chains
// outside LookFor's table to other shapes, since theirs is chain % kShapeCount.
constexpr int kShapeCount = 12;
const Color kInk{0.16f, 0.11f, 0.09f, 1.f};

bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character that does not belong to the number, so the end check
  // is what refuses "12a". A number too large for int fails through ec; a minus sign is accepted.
  return ec == std::errc() && p == s.data() + s.size();
}

// The chain's base shape inside a circle of radius r around c.
Sdf ChainShape(int shape, Vec2 c, float r) {
  switch (shape) {
    case 0:
      return Circle(c, r * 0.92f);
    case 1:
      return RoundedBox(c, {r * 0.82f, r * 0.82f}, r * 0.28f);
    case 2:
      return RegularPolygon({c.x, c.y + r * 0.12f}, r * 1.05f, 3);
    case 3:
      return RegularPolygon(c, r, 4);
    case 4:
      return Star(c, r, r * 0.48f, 5);
    case 5:
      return RegularPolygon(c, r * 0.95f, 6, 0.f);
    case 6:
      return Heart(c, r * 1.9f);
    case 7: {  // a drop
      return Union(
          Circle({c.x, c.y + r * 0.25f}, r * 0.68f),
          Polygon({{c.x - r * 0.62f, c.y + r * 0.05f}, {c.x, c.y - r}, {c.x + r * 0.62f, c.y + r * 0.05f}}));
    }
    case 8: {  // a cup
      return Union(Polygon({{c.x - r * 0.8f, c.y - r * 0.7f},
                            {c.x + r * 0.8f, c.y - r * 0.7f},
                            {c.x + r * 0.5f, c.y + r * 0.85f},
                            {c.x - r * 0.5f, c.y + r * 0.85f}}),
                   Subtract(Circle({c.x + r * 0.78f, c.y - r * 0.05f}, r * 0.38f),
                            Circle({c.x + r * 0.78f, c.y - r * 0.05f}, r * 0.2f)));
    }
    case 9: {  // a plus
      return Union(RoundedBox(c, {r * 0.9f, r * 0.34f}, r * 0.14f),
                   RoundedBox(c, {r * 0.34f, r * 0.9f}, r * 0.14f));
    }
    case 10:
      return RegularPolygon(c, r * 0.98f, 5);
    default: {  // a crescent
      // The circle cut out sits up and to the right, so the crescent is thickest at the lower
      // left.
      return Subtract(Circle(c, r * 0.92f), Circle({c.x + r * 0.45f, c.y - r * 0.3f}, r * 0.7f));
    }
  }
}

struct Look {
  int shape;
  float hue;
  float saturation = 0.62f;
};

Look LookFor(int chain) {
  // Currency and bonus chains keep the looks players know.
  switch (chain) {
    case 202:
      return {7, 0.14f, 0.85f};  // energy: a golden drop
    case 204:
      return {0, 0.12f, 0.8f};  // coins: a gold disc
    case 206:
      return {3, 0.55f, 0.7f};  // gems: a blue diamond
    case 209:
      return {2, 0.75f, 0.5f};  // time skip
    case 210:
      return {4, 0.8f, 0.6f};  // unlimited energy
    case 300:
      return {1, 0.95f, 0.6f};  // lucky gift
    default:
      break;
  }
  // Steps of the golden ratio's fraction keep neighbouring chains far apart in hue: chain 1 gets
  // 0.648, chain 2 gets 0.266. Shapes repeat every 12 chains, but with another hue: chain 13 has
  // the shape of chain 1 and hue 0.064.
  const float hue = std::fmod(0.03f + chain * 0.61803398875f, 1.f);
  return {chain % kShapeCount, hue};
}

void DrawChest(render::PixelImage& img, Vec2 c, float r, Color base) {
  const Fill body{Shade(base, 1.1f), Shade(base, 0.75f), kInk, r * 0.07f};
  Draw(img, RoundedBox({c.x, c.y + r * 0.25f}, {r * 0.9f, r * 0.55f}, r * 0.12f), body);
  // The lid overlaps the body, which starts at c.y - 0.3 r while the lid ends at c.y - 0.1 r, and
  // the lock is drawn last to cover the joint.
  Draw(img, RoundedBox({c.x, c.y - r * 0.45f}, {r * 0.9f, r * 0.35f}, r * 0.3f),
       Fill{Shade(base, 1.3f), base, kInk, r * 0.07f});
  const Color gold = Hsv(0.13f, 0.8f, 0.95f);
  Draw(img, RoundedBox({c.x, c.y - r * 0.05f}, {r * 0.18f, r * 0.24f}, r * 0.06f),
       Fill{gold, Shade(gold, 0.8f), kInk, r * 0.05f});
}

}  // namespace

std::optional<ItemKey> ParseItemId(std::string_view id) {
  ItemKey key;
  const size_t a = id.find('_');
  if (a == std::string_view::npos) return std::nullopt;
  const size_t b = id.find('_', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  // Only the first two underscores split the id: "202_1_3" gives 202, 1 and 3, while in
  // "202_1_3_4" the last part is "3_4", which ParseInt refuses.
  if (!ParseInt(id.substr(0, a), key.chain) || !ParseInt(id.substr(a + 1, b - a - 1), key.itemType) ||
      !ParseInt(id.substr(b + 1), key.level)) {
    return std::nullopt;
  }
  return key;
}

render::PixelImage DrawItemIcon(const ItemKey& key, int size) {
  render::PixelImage img(size, size);
  const float s = static_cast<float>(size);
  const Look look = LookFor(key.chain);
  // Only growth and detail use the clamped level; the badge prints key.level as it is. The radius
  // below runs from 0.258 of the side at level 1 to 0.456 at level 12, before the producers' 0.85;
  // level 20 unclamped would give 0.6, wider than the image.
  const int level = std::clamp(key.level, 1, 12);
  const Color base = Hsv(look.hue, look.saturation, 0.9f);
  const Vec2 c{s * 0.5f, s * 0.52f};
  const bool producer = key.itemType == 2 || key.itemType == 3 || key.itemType == 5 || key.itemType == 7;

  if (producer) {
    // A machine plate behind the shape.
    const Color plate = Hsv(look.hue, 0.25f, 0.55f);
    Draw(img, RoundedBox({s * 0.5f, s * 0.55f}, {s * 0.44f, s * 0.4f}, s * 0.1f),
         Fill{Shade(plate, 1.2f), Shade(plate, 0.8f), kInk, s * 0.025f});
    Draw(img, RoundedBox({s * 0.5f, s * 0.9f}, {s * 0.3f, s * 0.05f}, s * 0.03f), Shade(plate, 0.6f));
  } else if (key.itemType == 4) {
    // A round tag behind consumables.
    Draw(img, Circle(c, s * 0.46f),
         Fill{Hsv(look.hue, 0.15f, 1.f), Hsv(look.hue, 0.3f, 0.85f), Shade(base, 0.5f), s * 0.02f});
  }

  // Bigger with each level.
  const float r = s * (0.24f + 0.018f * level) * (producer ? 0.85f : 1.f);
  if (key.itemType == 6) {
    // Chests take only the hue from the look; the level shows in their size and the badge, not in
    // insets or stars.
    DrawChest(img, c, r, Hsv(look.hue, 0.55f, 0.62f));
  } else {
    const Sdf shape = ChainShape(look.shape, c, r);
    Draw(img, shape, Fill{Shade(base, 1.25f), Shade(base, 0.78f), kInk, s * 0.03f});
    if (level >= 3) {
      // An inner inset of the same shape.
      Draw(img, ChainShape(look.shape, c, r * 0.55f), Fill{Shade(base, 0.92f), Shade(base, 1.15f)});
    }
    // The gloss.
    Draw(img, Ellipse({c.x - r * 0.3f, c.y - r * 0.42f}, {r * 0.28f, r * 0.14f}),
         Color{1.f, 1.f, 1.f, 0.55f});
    if (level >= 5) {
      // One small star at level 5, up to four from level 8 on. The angles 200, 245, 290 and 335
      // degrees all have a negative sine, so the stars stand in an arc above the centre.
      for (int i = 0; i < std::min(level - 4, 4); ++i) {
        const float a = (200.f + 45.f * i) * kPi / 180.f;
        const Vec2 p{c.x + std::cos(a) * r * 1.2f, c.y + std::sin(a) * r * 1.2f};
        Draw(img, Star(p, s * 0.055f, s * 0.022f, 4), Color{1.f, 0.97f, 0.7f, 1.f},
             Box::Around(p, s * 0.06f));
      }
    }
    if (level >= 7) {
      const Vec2 p{c.x, c.y - r - s * 0.03f};
      const Color gold = Hsv(0.13f, 0.85f, 1.f);
      Draw(img, Star(p, s * 0.09f, s * 0.045f, 5), Fill{gold, Shade(gold, 0.8f), kInk, s * 0.015f},
           Box::Around(p, s * 0.1f));
    }
  }

  // The level badge, bottom right.
  const Vec2 badge{s * 0.79f, s * 0.8f};
  Draw(img, Circle(badge, s * 0.15f), Fill{Color::White(), Color{0.9f, 0.9f, 0.92f, 1.f}, kInk, s * 0.02f},
       Box::Around(badge, s * 0.16f));
  // Two digits are set smaller so that they fit the same badge.
  DrawNumber(img, key.level, badge, s * (key.level >= 10 ? 0.12f : 0.15f), Shade(base, 0.45f),
             Color{1, 1, 1, 0});
  return img;
}

std::optional<render::PixelImage> DrawCurrencyIcon(std::string_view name, int size) {
  render::PixelImage img(size, size);
  const float s = static_cast<float>(size);
  const Vec2 c{s * 0.5f, s * 0.5f};
  // Names match exactly, with their case: "Gem" draws, "gem" gives nullopt.
  if (name == "gold") {
    const Color gold = Hsv(0.125f, 0.8f, 1.f);
    Draw(img, Circle(c, s * 0.42f), Fill{Shade(gold, 1.2f), Shade(gold, 0.75f), kInk, s * 0.03f});
    Draw(img, Circle(c, s * 0.3f), Fill{Shade(gold, 0.85f), Shade(gold, 1.1f)});
    Draw(img, Star(c, s * 0.2f, s * 0.09f, 5), Shade(gold, 1.35f));
  } else if (name == "Gem") {
    const Color gem = Hsv(0.93f, 0.7f, 0.95f);
    Draw(img,
         Polygon({{s * 0.2f, s * 0.38f},
                  {s * 0.34f, s * 0.2f},
                  {s * 0.66f, s * 0.2f},
                  {s * 0.8f, s * 0.38f},
                  {s * 0.5f, s * 0.84f}}),
         Fill{Shade(gem, 1.3f), Shade(gem, 0.7f), kInk, s * 0.03f});
    Draw(img, Polygon({{s * 0.34f, s * 0.38f}, {s * 0.66f, s * 0.38f}, {s * 0.5f, s * 0.72f}}),
         Color{1, 1, 1, 0.35f});
  } else if (name == "Energy") {
    const Color bolt = Hsv(0.15f, 0.85f, 1.f);
    Draw(img,
         Polygon({{s * 0.58f, s * 0.08f},
                  {s * 0.22f, s * 0.56f},
                  {s * 0.46f, s * 0.56f},
                  {s * 0.38f, s * 0.92f},
                  {s * 0.78f, s * 0.42f},
                  {s * 0.54f, s * 0.42f}}),
         Fill{Shade(bolt, 1.2f), Hsv(0.08f, 0.9f, 0.95f), kInk, s * 0.03f});
  } else if (name == "Exp") {
    const Color star = Hsv(0.58f, 0.65f, 0.95f);
    Draw(img, Star(c, s * 0.44f, s * 0.2f, 5), Fill{Shade(star, 1.3f), Shade(star, 0.75f), kInk, s * 0.03f});
  } else {
    return std::nullopt;
  }
  return img;
}

}  // namespace engine::art
