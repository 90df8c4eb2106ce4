/*
 * Paints the title pictures and the window icon from code, each into a new image that is returned
 * to the caller. The icon and the title emblem share DrawEmblem, and differ in what lies behind it
 * and in its scale. Their measures are fractions of the size, while the ribbon, backdrop and
 * curtain have fixed pixel sizes. The backdrop computes each pixel itself instead of layering
 * shapes.
 */
#include "core/art/TitleArt.h"

#include <algorithm>
#include <cmath>

#include "platform/art/Shapes.h"

namespace mk::art {
namespace {

const Color kInk{0.27f, 0.15f, 0.09f, 1.f};

// A marigold: a ring of outlined petals, a flat inner ring and a golden heart.
void DrawMarigold(render::PixelImage& img, Vec2 c, float r) {
  const Color outer = Hsv(0.07f, 0.85f, 0.98f), inner = Hsv(0.11f, 0.85f, 1.f);
  constexpr int kPetals = 11;
  for (int i = 0; i < kPetals; ++i) {
    const float a = i * 2.f * kPi / kPetals;
    // Petal centres lie at 0.6 r with radius 0.4 r, so the petals reach out to r. Neighbouring
    // centres are about 0.34 r apart, so each petal overlaps the next.
    const Vec2 p{c.x + std::cos(a) * r * 0.6f, c.y + std::sin(a) * r * 0.6f};
    Draw(img, Circle(p, r * 0.4f), Fill{Shade(outer, 1.15f), Shade(outer, 0.85f), kInk, r * 0.045f},
         Box::Around(p, r * 0.4f + 2));
  }
  Draw(img, Circle(c, r * 0.72f), Shade(outer, 1.05f), Box::Around(c, r * 0.72f + 2));
  for (int i = 0; i < 9; ++i) {
    // The half step turns this ring against the petals. It reaches 0.4 r + 0.25 r = 0.65 r, which
    // stays inside the 0.72 r disc beneath it.
    const float a = (i + 0.5f) * 2.f * kPi / 9;
    const Vec2 p{c.x + std::cos(a) * r * 0.4f, c.y + std::sin(a) * r * 0.4f};
    Draw(img, Circle(p, r * 0.25f), Fill{Shade(inner, 1.2f), Shade(inner, 0.92f)},
         Box::Around(p, r * 0.25f + 2));
    Draw(img, Segment(c, {c.x + std::cos(a) * r * 0.6f, c.y + std::sin(a) * r * 0.6f}, r * 0.015f),
         Color{0.85f, 0.45f, 0.1f, 0.5f}, Box::Around(c, r * 0.62f));
  }
  Draw(img, Circle(c, r * 0.22f), Fill{Hsv(0.09f, 0.9f, 0.85f), Hsv(0.06f, 0.9f, 0.6f), kInk, r * 0.045f});
  Draw(img, Circle({c.x - r * 0.07f, c.y - r * 0.08f}, r * 0.07f), Color{1, 1, 1, 0.5f});
}

// Paints back to front: plate, flower, hat. The hat's top is 0.48 s above c and the plate's lower
// edge 0.43 s below it, so callers place c a little under the middle of their image.
void DrawEmblem(render::PixelImage& img, Vec2 c, float s) {
  // The plate.
  Draw(img, Ellipse({c.x, c.y + s * 0.3f}, {s * 0.44f, s * 0.13f}),
       Fill{Color::White(), Color{0.86f, 0.88f, 0.92f, 1}, kInk, s * 0.025f});
  Draw(img, Ellipse({c.x, c.y + s * 0.29f}, {s * 0.3f, s * 0.07f}), Color{0.8f, 0.83f, 0.88f, 1});
  DrawMarigold(img, {c.x, c.y + s * 0.06f}, s * 0.34f);
  // The chef's hat, tilted on top.
  const Vec2 h{c.x + s * 0.02f, c.y - s * 0.3f};
  const Fill cloth{Color::White(), Color{0.9f, 0.9f, 0.93f, 1}, kInk, s * 0.025f};
  Draw(img, RoundedBox({h.x, h.y + s * 0.11f}, {s * 0.15f, s * 0.06f}, s * 0.02f), cloth);
  Draw(img,
       Union(Union(Circle({h.x - s * 0.1f, h.y}, s * 0.1f), Circle({h.x + s * 0.1f, h.y}, s * 0.1f)),
             Circle({h.x, h.y - s * 0.06f}, s * 0.12f)),
       cloth);
  // Has no outline on purpose: it covers the ink lines where the puffs meet the band, so the hat
  // reads as one piece.
  Draw(img, RoundedBox({h.x, h.y + s * 0.07f}, {s * 0.145f, s * 0.03f}, s * 0.01f), Color::White());
}

}  // namespace

render::PixelImage DrawGameIcon(int size) {
  render::PixelImage img(size, size);
  const float s = static_cast<float>(size);
  const Color tile = Hsv(0.02f, 0.72f, 0.86f);
  Draw(img, RoundedBox({s / 2, s / 2}, {s * 0.48f, s * 0.48f}, s * 0.2f),
       Fill{Shade(tile, 1.15f), Shade(tile, 0.8f), Shade(tile, 0.5f), s * 0.03f});
  DrawEmblem(img, {s / 2, s * 0.54f}, s * 0.92f);
  return img;
}

render::PixelImage DrawTitleEmblem(int size) {
  render::PixelImage img(size, size);
  const float s = static_cast<float>(size);
  Draw(img, Circle({s / 2, s / 2}, s * 0.48f), Color{1.f, 0.97f, 0.85f, 0.55f});
  DrawEmblem(img, {s / 2, s * 0.54f}, s);
  return img;
}

render::PixelImage DrawTitleRibbon() {
  render::PixelImage img(512, 160);
  const Color red = Hsv(0.99f, 0.75f, 0.82f);
  const Fill tails{Shade(red, 0.8f), Shade(red, 0.6f), kInk, 4.f};
  // The tails go first because the band, which spans x 56 to 456, must cover their inner ends at
  // 90 and 422.
  Draw(img, Polygon({{8, 60}, {90, 60}, {90, 140}, {8, 140}, {40, 100}}), tails);
  Draw(img, Polygon({{504, 60}, {422, 60}, {422, 140}, {504, 140}, {472, 100}}), tails);
  Draw(img, RoundedBox({256, 88}, {200, 52}, 14), Fill{Shade(red, 1.2f), Shade(red, 0.9f), kInk, 5.f});
  Draw(img, RoundedBox({256, 58}, {186, 10}, 8), Color{1, 1, 1, 0.25f});
  return img;
}

render::PixelImage DrawTitleBackdrop() {
  // Drawn at half the interface's size (stretching a small picture over the
  // whole screen samples badly in the software renderer), in one pass over
  // the pixels so that it costs little at start.
  constexpr int w = 540, h = 960;
  render::PixelImage img(w, h);
  const Color top = Hsv(0.11f, 0.45f, 1.f), bottom = Hsv(0.06f, 0.6f, 0.95f);
  const Color ray{1.f, 1.f, 0.9f, 1.f}, edgeTop = Hsv(0.07f, 0.6f, 0.62f),
                                        edgeBottom = Hsv(0.06f, 0.65f, 0.45f);
  const Color cloth{1.f, 0.97f, 0.93f, 1.f}, check = Hsv(0.99f, 0.7f, 0.85f);
  const Vec2 sun{w / 2.f, h * 0.33f};
  // The cloth starts at row 768 and the table edge at 742. Everything above is wall.
  const int clothTop = static_cast<int>(h * 0.8f), edge = clothTop - 26;
  constexpr int kCell = 36;
  constexpr float kRay = kPi / 8.f;  // rays and gaps alternate every 22.5 degrees
  for (int y = 0; y < h; ++y) {
    const Color wall = Mix(top, bottom, static_cast<float>(y) / (h - 1));
    for (int x = 0; x < w; ++x) {
      Color c;
      if (y >= clothTop) {
        const int row = (y - clothTop) / kCell, col = x / kCell;
        // Squares where row + col is even get the strong tint. The others get a light tint on even
        // rows and stay plain on odd rows, which gives the woven look.
        const float alpha = (row + col) % 2 == 0 ? 0.75f : (row % 2 == 0 ? 0.35f : 0.f);
        c = Mix(cloth, check, alpha);
      } else if (y >= edge) {
        c = Mix(edgeTop, edgeBottom, static_cast<float>(y - edge) / (clothTop - edge));
      } else {
        // Distance in pixels to the nearest ray edge, signed by whether the pixel is in a ray.
        const float dx = x + 0.5f - sun.x, dy = y + 0.5f - sun.y;
        // The angle becomes a sector number from 0 to 16, and even sectors are rays. The count of
        // sectors must stay even, or two rays would meet where atan2 wraps round.
        const float t = (std::atan2(dy, dx) + kPi) / kRay;
        const float f = t - std::floor(t);
        // Angle times radius is an arc length, so the ray edges blend over about one pixel at any
        // distance from the sun. In a ray at t = 2.1 and radius 10, toEdge is about 0.39 and cover
        // 0.89.
        const float toEdge = std::min(f, 1.f - f) * kRay * std::sqrt(dx * dx + dy * dy);
        const bool inRay = static_cast<int>(std::floor(t)) % 2 == 0;
        const float cover = std::clamp(inRay ? 0.5f + toEdge : 0.5f - toEdge, 0.f, 1.f);
        c = Mix(wall, ray, 0.18f * cover);
      }
      img.Set(x, y, render::PixelImage::Pack(c));
    }
  }
  return img;
}

render::PixelImage DrawCurtain() {
  constexpr int w = 96, h = 96;
  render::PixelImage img(w, h);
  const Color red = Hsv(0.99f, 0.72f, 0.8f), cream{1.f, 0.95f, 0.86f, 1.f};
  // Four stripes of 24 pixels fill the width of 96. An even number of alternating stripes lets
  // copies stand side by side without two equal colours touching.
  for (int i = 0; i < 4; ++i) {
    const float x = i * 24.f + 12.f;
    const Color c = i % 2 == 0 ? red : cream;
    // Each stripe is a fold: lighter in its middle.
    for (int k = 0; k < 12; ++k) {
      // Twelve slices of 2 pixels make a fold. The shade factor is about 0.77 at the outer slices
      // and 0.98 at the middle two.
      const float t = std::abs(k - 5.5f) / 6.f;
      Draw(img, RoundedBox({x - 12 + k * 2 + 1, h / 2.f}, {1.f, h / 2.f}, 0), Shade(c, 1.f - 0.25f * t),
           Box{static_cast<int>(x) - 13 + k * 2, 0, static_cast<int>(x) - 10 + k * 2, h});
    }
  }
  return img;
}

}  // namespace mk::art
