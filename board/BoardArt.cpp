/*
 * Paints the board's small sprites from geometric shapes and adds them to the shared interface
 * atlas under fixed names. Each painter starts from its own image and layers shapes back to front,
 * so the order of the Draw calls decides what covers what. The painters share no state;
 * EnsureBoardArt hands them to the atlas one by one and does so once, however often it is called.
 * Image y grows downwards, as the tips of the finger and the arrow show.
 */
#include "board/BoardArt.h"

#include <cmath>

#include "core/art/GameArt.h"
#include "platform/art/DrawnArt.h"
#include "platform/art/KeptArt.h"
#include "platform/art/Shapes.h"
#include "platform/render/Sprite.h"

namespace mk {
namespace {

using engine::Color;
using engine::Vec2;
using engine::render::PixelImage;
using namespace engine::art;

// A soft ring of light around the cell: drawn as stacked rings fading outwards.
PixelImage Glow(Color c) {
  PixelImage img(128, 128);
  // Outer radii run 62, 59 and so on to 47. Each ring is 4 wide but the step is 3, so neighbours
  // overlap by 1 and leave no gap. Alpha rises from 0.08 outside to 0.33 inside, which makes the
  // outward fade.
  for (int i = 0; i < 6; ++i) {
    const float r = 62.f - 3.f * static_cast<float>(i);
    Draw(img, Subtract(Circle({64, 64}, r), Circle({64, 64}, r - 4.f)),
         Color{c.r, c.g, c.b, 0.08f + 0.05f * i});
  }
  return img;
}

// Eight rays and a ring: the burst an item lands with.
PixelImage SpawnBurst() {
  PixelImage img(128, 128);
  const Color gold = Hsv(0.13f, 0.6f, 1.f, 0.85f);
  Draw(img, Star({64, 64}, 62, 26, 8), Fill{Color{1, 1, 0.9f, 0.7f}, gold});
  Draw(img, Subtract(Circle({64, 64}, 46), Circle({64, 64}, 40)), Color{1, 1, 1, 0.9f});
  // Four sparkles sit on the diagonals, 50 from the centre; the first is at 45 degrees, about (99,
  // 99).
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * engine::kPi / 2.f + engine::kPi / 4.f;
    Draw(img, Star({64 + std::cos(a) * 50, 64 + std::sin(a) * 50}, 9, 3, 4), Color::White());
  }
  return img;
}

// An hourglass with a blue flash behind it.
PixelImage TimeSkip() {
  PixelImage img(128, 128);
  const Color blue = Hsv(0.56f, 0.6f, 1.f);
  Draw(img, Circle({64, 64}, 58),
       Fill{Color{blue.r, blue.g, blue.b, 0.25f}, Color{blue.r, blue.g, blue.b, 0.5f}});
  const Color glass{0.85f, 0.95f, 1.f, 0.95f};
  const Color sand = Hsv(0.11f, 0.7f, 1.f);
  // The outline pinches to a waist 4 wide, from x = 62 to 66 at y = 64.
  Draw(img, Polygon({{38, 30}, {90, 30}, {66, 64}, {90, 98}, {38, 98}, {62, 64}}),
       Fill{glass, glass, kOutlineInk, 3.f});
  // Both sand triangles are inset from the glass and point at the waist, so a rim of glass shows
  // round them.
  Draw(img, Polygon({{50, 38}, {78, 38}, {64, 58}}), sand);
  Draw(img, Polygon({{64, 72}, {82, 92}, {46, 92}}), sand);
  Draw(img, RoundedBox({64, 26}, {32, 6}, 3),
       Fill{Hsv(0.08f, 0.6f, 0.7f), Hsv(0.08f, 0.6f, 0.55f), kOutlineInk, 2.f});
  Draw(img, RoundedBox({64, 102}, {32, 6}, 3),
       Fill{Hsv(0.08f, 0.6f, 0.7f), Hsv(0.08f, 0.6f, 0.55f), kOutlineInk, 2.f});
  return img;
}

// A finger pointing down at the cell below it.
PixelImage TapMe() {
  PixelImage img(96, 128);
  const Color skin{1.f, 0.86f, 0.72f, 1.f};
  const Fill f{Shade(skin, 1.05f), Shade(skin, 0.88f), kOutlineInk, 3.f};
  // Palm and finger are joined before drawing so that one ink outline runs round both; drawn
  // apart, a line would cross the hand where they meet.
  Draw(img, Union(RoundedBox({48, 40}, {30, 32}, 16), RoundedBox({56, 88}, {10, 34}, 10)), f);
  Draw(img, RoundedBox({34, 68}, {8, 12}, 7), f);
  Draw(img, RoundedBox({56, 116}, {6, 4}, 3), Color{1, 1, 1, 0.7f});  // the fingernail
  return img;
}

// A bold arrow pointing down, orange with a white rim.
PixelImage OpenMe() {
  PixelImage img(96, 112);
  const Color c = Hsv(0.08f, 0.85f, 1.f);
  // The points start at the tip and mirror about x = 48: 6 with 90 and 30 with 66. Moving one side
  // alone makes the arrow lopsided.
  Draw(img, Polygon({{48, 106}, {6, 58}, {30, 58}, {30, 6}, {66, 6}, {66, 58}, {90, 58}}),
       Fill{Shade(c, 1.2f), Shade(c, 0.85f), Color::White(), 5.f});
  return img;
}

// An open padlock on a green badge: this chest may start opening.
PixelImage ChestCanOpen() {
  PixelImage img(64, 64);
  const Color green = Hsv(0.33f, 0.7f, 0.8f);
  Draw(img, Circle({32, 32}, 29), Fill{Shade(green, 1.2f), Shade(green, 0.8f), Color::White(), 3.f});
  const Color metal = Hsv(0.13f, 0.7f, 1.f);
  // The shackle's centre is at x = 26 while the body's is at 32, and that shift makes the lock
  // look open. The body is drawn afterwards and covers the shackle's lower end.
  Draw(img, Subtract(RoundedBox({26, 22}, {11, 12}, 10), RoundedBox({26, 24}, {6, 9}, 6)), metal);
  Draw(img, RoundedBox({32, 40}, {15, 12}, 3),
       Fill{Shade(metal, 1.1f), Shade(metal, 0.8f), kOutlineInk, 2.f});
  Draw(img, Circle({32, 40}, 3), kOutlineInk);
  return img;
}

// The clock face with its hands; the fill disc sits under it.
PixelImage ClockFace() {
  PixelImage img(64, 64);
  // A ring rather than a disc: the middle stays transparent so the fill under it shows through.
  Draw(img, Subtract(Circle({32, 32}, 30), Circle({32, 32}, 25)),
       Fill{Color::White(), Color{0.9f, 0.9f, 0.95f, 1}, kOutlineInk, 2.f});
  Draw(img, Segment({32, 32}, {32, 14}, 2.5f), kOutlineInk);
  Draw(img, Segment({32, 32}, {44, 32}, 2.5f), kOutlineInk);
  Draw(img, Circle({32, 32}, 3.5f), kOutlineInk);
  return img;
}

// The disc's radius of 27 lies between the ring's 25 and 30, so its edge hides under the ring.
// Keep it in that range and on the same centre, or a gap or a coloured rim appears.
PixelImage ClockFill() {
  PixelImage img(64, 64);
  const Color c = Hsv(0.56f, 0.55f, 1.f);
  Draw(img, Circle({32, 32}, 27), Fill{Shade(c, 1.1f), Shade(c, 0.85f)});
  return img;
}

}  // namespace

void EnsureBoardArt() {
  art::EnsureGameArt();
  auto* ui = engine::render::Sprites::Atlas(kInterfaceAtlas);
  // "eff_glow" stands for the whole set because all nine are added together below. With no
  // interface atlas there is nothing to add to, and a later call tries again.
  if (!ui || ui->Has("eff_glow")) return;
  // The two glows share one painter and differ in hue alone.
  AddKept(*ui, "eff_glow", [] { return Glow(Hsv(0.13f, 0.7f, 1.f)); });
  AddKept(*ui, "eff_blue", [] { return Glow(Hsv(0.58f, 0.7f, 1.f)); });
  AddKept(*ui, "eff_spawn", [] { return SpawnBurst(); });
  AddKept(*ui, "eff_time_skip", [] { return TimeSkip(); });
  AddKept(*ui, "tap_me", [] { return TapMe(); });
  AddKept(*ui, "open_me", [] { return OpenMe(); });
  AddKept(*ui, "chest_can_open", [] { return ChestCanOpen(); });
  AddKept(*ui, "clock", [] { return ClockFace(); });
  AddKept(*ui, "clock_fill", [] { return ClockFill(); });
}

}  // namespace mk
