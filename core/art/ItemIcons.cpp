#include "core/art/ItemIcons.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/art/ItemArt.h"
#include "platform/art/Shapes.h"
#include "platform/art/Sketch.h"

namespace mk::art {
namespace {

bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool DrawThing(Sketch& s, int chain, int level) {
  return items::DrawAppliance(s, chain, level) || items::DrawFood(s, chain, level) ||
         items::DrawDrink(s, chain, level) || items::DrawBonus(s, chain, level);
}

// Ids outside the known chains still get a clear, distinct token: a plate in
// the chain's own hue with a star that grows with the level.
void DrawUnknown(Sketch& s, int chain, int level) {
  const float hue = std::fmod(0.03f + chain * 0.61803398875f, 1.f);
  s.Circle(50, 52, 30, Hsv(hue, 0.45f, 0.9f));
  s.Star(50, 52, 14 + level, 7 + level * 0.4f, 5, Hsv(hue, 0.2f, 1.f));
}

// The level in a round badge at the bottom right, large enough to read on the board.
void DrawBadge(render::PixelImage& img, int level) {
  const float s = static_cast<float>(img.width());
  const Vec2 at{s * 0.8f, s * 0.81f};
  const Color fill = Hsv(0.08f, 0.75f, 0.98f);
  Draw(img, Circle(at, s * 0.14f), Fill{Shade(fill, 1.15f), Shade(fill, 0.85f), kSketchInk, s * 0.022f},
       Box::Around(at, s * 0.15f));
  DrawNumber(img, level, at, s * (level >= 10 ? 0.1f : 0.13f), Color::White(), Color{1, 1, 1, 0});
}

}  // namespace

std::optional<ItemKey> ParseItemId(std::string_view id) {
  ItemKey key;
  const size_t a = id.find('_');
  if (a == std::string_view::npos) return std::nullopt;
  const size_t b = id.find('_', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  if (!ParseInt(id.substr(0, a), key.chain) || !ParseInt(id.substr(a + 1, b - a - 1), key.itemType) ||
      !ParseInt(id.substr(b + 1), key.level)) {
    return std::nullopt;
  }
  return key;
}

render::PixelImage DrawItemIcon(const ItemKey& key, int size) {
  render::PixelImage img(size, size);
  const int level = std::clamp(key.level, 1, 12);
  const bool producer = key.itemType == 2 || key.itemType == 3 || key.itemType == 5;
  if (producer) {
    // A warm glow marks the things that produce when tapped.
    const float s = static_cast<float>(size);
    for (int i = 0; i < 6; ++i) {
      Draw(img, Circle({s / 2, s / 2}, s * (0.47f - i * 0.03f)), Hsv(0.13f, 0.5f, 1.f, 0.1f));
    }
  }
  Sketch sketch(img, 0.94f, {-2.f, -3.f});
  if (!DrawThing(sketch, key.chain, level)) DrawUnknown(sketch, key.chain, level);
  DrawBadge(img, key.level);
  return img;
}

render::PixelImage DrawItemThing(const ItemKey& key, int size) {
  render::PixelImage img(size, size);
  Sketch sketch(img, 1.05f, {0.f, -2.f});
  if (!DrawThing(sketch, key.chain, std::clamp(key.level, 1, 12))) DrawUnknown(sketch, key.chain, key.level);
  return img;
}

std::optional<render::PixelImage> DrawCurrencyIcon(std::string_view name, int size) {
  // The counters show exactly the first item of their chain, without its badge.
  if (name == "gold") return DrawItemThing({204, 4, 1}, size);
  if (name == "Gem") return DrawItemThing({206, 4, 1}, size);
  if (name == "Energy") return DrawItemThing({202, 4, 1}, size);
  if (name != "Exp") return std::nullopt;
  render::PixelImage img(size, size);
  Sketch sketch(img, 1.05f, {0.f, -2.f});
  sketch.Star(50, 52, 42, 20, 5, Hsv(0.58f, 0.6f, 0.98f));
  sketch.Gloss(40, 36, 6, 4);
  return img;
}

}  // namespace mk::art
