/*
 * Draws the shell's sprites from simple shapes and files them by name in the interface and item
 * atlases. A helper paints one image in layers, so a later Draw covers an earlier one, and the
 * order of the calls inside it matters. Most start on a blank canvas; the two energy rewards start
 * from the existing energy icon and add a badge. EnsureShellArt ties names to helpers, and other
 * code then asks the atlas for a name and does not call the helpers.
 */
#include "ui/ShellArt.h"

#include "core/art/GameArt.h"
#include "core/art/ItemIcons.h"
#include "platform/art/DrawnArt.h"
#include "platform/art/KeptArt.h"
#include "platform/art/Shapes.h"
#include "platform/render/Sprite.h"

namespace mk {
namespace {

using engine::Color;
using engine::Vec2;
using engine::render::PixelImage;
using engine::render::SpriteBorder;
using namespace engine::art;

// The box is given by centre and half size, so 62 by 28 around (64, 32) leaves 2 pixels free at
// the sides and 4 at top and bottom.
PixelImage Ribbon() {
  PixelImage img(128, 64);
  const Color c = Hsv(0.02f, 0.7f, 0.9f);
  Draw(img, RoundedBox({64, 32}, {62, 28}, 14), Fill{Shade(c, 1.2f), Shade(c, 0.8f), Shade(c, 0.5f), 3.f});
  return img;
}

PixelImage CloseButton() {
  PixelImage img(96, 96);
  const Color c = Hsv(0.0f, 0.7f, 0.92f);
  Draw(img, Circle({48, 48}, 44), Fill{Shade(c, 1.2f), Shade(c, 0.8f), Color::White(), 5.f});
  Draw(img, Union(Segment({32, 32}, {64, 64}, 7), Segment({64, 32}, {32, 64}, 7)), Color::White());
  return img;
}

// Both states share one outline and differ in colour alone, so swapping the sprite does not shift
// the star.
PixelImage StarSprite(bool lit) {
  PixelImage img(128, 128);
  const Color c = lit ? Hsv(0.13f, 0.85f, 1.f) : Hsv(0.1f, 0.1f, 0.75f);
  Draw(img, Star({64, 66}, 58, 26, 5), Fill{Shade(c, 1.2f), Shade(c, 0.8f), kOutlineInk, 3.f});
  return img;
}

// DisplayItem puts this behind the question mark icon, through the default of its boxItemOff
// field.
PixelImage BoxOff() {
  PixelImage img(96, 96);
  const Color c = Hsv(0.08f, 0.4f, 0.62f);
  Draw(img, RoundedBox({48, 48}, {44, 44}, 14), Fill{Shade(c, 1.1f), Shade(c, 0.85f), Shade(c, 0.6f), 2.f});
  Draw(img, RoundedBox({48, 56}, {30, 22}, 4), Fill{Shade(c, 1.3f), Shade(c, 1.0f), kOutlineInk, 2.f});
  Draw(img, RoundedBox({48, 32}, {34, 6}, 3), Fill{Shade(c, 1.4f), Shade(c, 1.1f), kOutlineInk, 2.f});
  return img;
}

PixelImage Dot() {
  PixelImage img(48, 48);
  Draw(img, Circle({24, 24}, 20), Fill{Hsv(0.0f, 0.6f, 1.f), Hsv(0.0f, 0.85f, 0.8f), Color::White(), 3.f});
  return img;
}

PixelImage Plus() {
  PixelImage img(64, 64);
  const Color c = Hsv(0.3f, 0.7f, 0.8f);
  Draw(img, Circle({32, 32}, 29), Fill{Shade(c, 1.2f), Shade(c, 0.8f), Color::White(), 3.f});
  Draw(img, Union(Segment({18, 32}, {46, 32}, 5), Segment({32, 18}, {32, 46}, 5)), Color::White());
  return img;
}

PixelImage Gear() {
  PixelImage img(96, 96);
  const Color c = Hsv(0.58f, 0.25f, 0.85f);
  // Eight shallow points, 42 out and 32 in, read as teeth. The hub is cut out of the shape, not
  // painted over it, so whatever lies behind shows through.
  Draw(img, Subtract(Star({48, 48}, 42, 32, 8), Circle({48, 48}, 13)),
       Fill{Shade(c, 1.2f), Shade(c, 0.8f), kOutlineInk, 3.f});
  return img;
}

PixelImage Switch(bool on) {
  PixelImage img(128, 64);
  const Color c = on ? Hsv(0.3f, 0.65f, 0.8f) : Hsv(0.0f, 0.0f, 0.65f);
  Draw(img, RoundedBox({64, 32}, {60, 28}, 28), Fill{Shade(c, 1.1f), Shade(c, 0.85f), kOutlineInk, 2.5f});
  // The knob sits 30 to the right or left of the centre at 64. With radius 22 it reaches x 116 or
  // x 12, inside the track that runs from 4 to 124.
  Draw(img, Circle({on ? 94.f : 34.f, 32.f}, 22),
       Fill{Color::White(), Color{0.9f, 0.9f, 0.9f, 1}, kOutlineInk, 2.f});
  return img;
}

PixelImage Glow() {
  PixelImage img(128, 128);
  // Ten faint discs, radius 60 down to 6, lie on top of one another. The centre is under all ten
  // and the rim under one, which makes the light fade outward.
  for (int r = 60; r > 0; r -= 6) {
    Draw(img, Circle({64, 64}, static_cast<float>(r)), Color{1.f, 0.95f, 0.6f, 0.08f});
  }
  return img;
}

PixelImage QuestionMark() {
  PixelImage img(128, 128);
  const Color c = Hsv(0.08f, 0.3f, 0.95f);
  // A ring open at the lower left reads as the hook.
  Draw(img, Subtract(Subtract(Circle({64, 46}, 30), Circle({64, 46}, 16)), RoundedBox({40, 66}, {24, 18}, 2)),
       Fill{Shade(c, 1.1f), Shade(c, 0.85f), kOutlineInk, 3.f});
  // The stem runs from y 64 to 92 and laps the end of the ring, which reaches y 76, so the stroke
  // looks joined. The dot begins at y 99 and leaves a gap of 7.
  Draw(img, RoundedBox({64, 78}, {8, 14}, 3), Fill{Shade(c, 1.1f), Shade(c, 0.85f), kOutlineInk, 3.f});
  Draw(img, Circle({64, 108}, 9), Fill{Shade(c, 1.1f), Shade(c, 0.85f), kOutlineInk, 3.f});
  return img;
}

PixelImage Ticket() {
  PixelImage img(128, 128);
  const Color c = Hsv(0.78f, 0.55f, 0.9f);
  // The two bites are centred on the box's own edges, x 12 and 116, so half of either circle cuts
  // into the ticket.
  Draw(img, Subtract(RoundedBox({64, 64}, {52, 34}, 10), Union(Circle({12, 64}, 12), Circle({116, 64}, 12))),
       Fill{Shade(c, 1.2f), Shade(c, 0.8f), kOutlineInk, 3.f});
  Draw(img, Star({64, 64}, 20, 9, 5), Color::White());
  return img;
}

PixelImage Key() {
  PixelImage img(128, 128);
  const Color c = Hsv(0.12f, 0.75f, 0.95f);
  const Fill f{Shade(c, 1.25f), Shade(c, 0.8f), kOutlineInk, 3.f};
  // Ring, shaft and tooth are joined into one shape before drawing, so the outline runs around the
  // whole key and not across the joints.
  Draw(img,
       Union(Subtract(Circle({40, 64}, 26), Circle({40, 64}, 11)),
             Union(RoundedBox({82, 64}, {34, 7}, 3), RoundedBox({104, 76}, {6, 10}, 2))),
       f);
  return img;
}

PixelImage UnlimitedEnergy() {
  // The badge goes over a finished icon and reaches x 122, so its place relies on a base drawing
  // at least that wide.
  PixelImage img = *art::DrawCurrencyIcon("Energy");
  Draw(img, Circle({98, 30}, 24), Fill{Hsv(0.55f, 0.7f, 1.f), Hsv(0.6f, 0.8f, 0.7f), kOutlineInk, 3.f});
  Draw(img, Union(Circle({90, 30}, 7), Circle({106, 30}, 7)), Color::White());
  return img;
}

PixelImage UpgradeEnergy() {
  PixelImage img = *art::DrawCurrencyIcon("Energy");
  // An arrow pointing up: the tip is at y 6, the head is widest at y 34 and the shaft ends at y
  // 56.
  Draw(img, Polygon({{98, 6}, {122, 34}, {108, 34}, {108, 56}, {88, 56}, {88, 34}, {74, 34}}),
       Fill{Hsv(0.32f, 0.7f, 0.95f), Hsv(0.32f, 0.8f, 0.6f), kOutlineInk, 3.f});
  return img;
}

PixelImage NewCustomer() {
  PixelImage img(128, 128);
  const Color skin{1.f, 0.85f, 0.7f, 1.f};
  const Color shirt = Hsv(0.55f, 0.55f, 0.85f);
  Draw(img, RoundedBox({64, 104}, {40, 24}, 20),
       Fill{Shade(shirt, 1.2f), Shade(shirt, 0.8f), kOutlineInk, 3.f});
  Draw(img, Circle({64, 52}, 32), Fill{skin, Shade(skin, 0.92f), kOutlineInk, 3.f});
  Draw(img, Circle({53, 50}, 4), kOutlineInk);
  Draw(img, Circle({75, 50}, 4), kOutlineInk);
  // A circle minus the same circle moved up by 5 leaves a thin crescent at the bottom, the smile.
  Draw(img, Subtract(Circle({64, 62}, 10), Circle({64, 57}, 10)), Hsv(0.98f, 0.6f, 0.75f));
  Draw(img, Circle({104, 24}, 18), Fill{Hsv(0.32f, 0.7f, 0.9f), Hsv(0.32f, 0.8f, 0.6f), Color::White(), 3.f});
  Draw(img, Union(Segment({96, 24}, {112, 24}, 3.5f), Segment({104, 16}, {104, 32}, 3.5f)), Color::White());
  return img;
}

PixelImage Jackpot() {
  PixelImage img(128, 128);
  const Color gold = Hsv(0.125f, 0.8f, 1.f);
  // The coins are painted from the bottom up, at y 100, 84, 68 and 52. Each is 28 high but only 16
  // above the last, so it covers part of the one below; the star comes last to lie over the top
  // coin.
  for (int i = 0; i < 4; ++i) {
    const float y = 100.f - 16.f * static_cast<float>(i);
    Draw(img, Ellipse({64, y}, {44, 14}), Fill{Shade(gold, 1.2f), Shade(gold, 0.75f), kOutlineInk, 3.f});
  }
  Draw(img, Star({64, 36}, 22, 10, 5), Fill{Shade(gold, 1.4f), Shade(gold, 1.0f), kOutlineInk, 2.f});
  return img;
}

}  // namespace

// The game art has to be ensured before the atlases are looked up, as the names are added to those
// atlases.
void EnsureShellArt() {
  art::EnsureGameArt();
  auto* ui = engine::render::Sprites::Atlas(kInterfaceAtlas);
  auto* items = engine::render::Sprites::Atlas(kItemAtlas);
  // "ribbon" is the first name added and stands for the whole set, so it must stay the first. If
  // either atlas is missing nothing is added, and a later call can still do the full job.
  if (!ui || !items || ui->Has("ribbon")) return;
  // The border has to hold the rounded corner so that stretching leaves it alone: the box starts
  // at 4 at most and the radius is 14, so the corner ends at 18, within the smallest border of 20.
  AddKept(
      *ui, "ribbon", [] { return Ribbon(); }, SpriteBorder{30, 20, 30, 20});
  AddKept(*ui, "btn_close", [] { return CloseButton(); });
  AddKept(*ui, "star_on", [] { return StarSprite(true); });
  AddKept(*ui, "star_off", [] { return StarSprite(false); });
  AddKept(
      *ui, "box_off", [] { return BoxOff(); }, SpriteBorder{20, 20, 20, 20});
  AddKept(*ui, "dot_red", [] { return Dot(); });
  AddKept(*ui, "plus", [] { return Plus(); });
  AddKept(*ui, "gear", [] { return Gear(); });
  AddKept(*ui, "switch_on", [] { return Switch(true); });
  AddKept(*ui, "switch_off", [] { return Switch(false); });
  AddKept(*ui, "glow", [] { return Glow(); });
  AddKept(*items, "icon_Coin", [] { return *art::DrawCurrencyIcon("gold"); });
  AddKept(*items, "icon_QuestionMask", [] { return QuestionMark(); });
  AddKept(*items, "icon_MiniTicket", [] { return Ticket(); });
  AddKept(*items, "icon_KeyEndless", [] { return Key(); });
  AddKept(*items, "icon_UnlimitedEnergy", [] { return UnlimitedEnergy(); });
  // The spelling is part of the key. DisplayItem compares with the same letters, so a change here
  // has to be made there too.
  AddKept(*items, "icon_UprgadeEnergy", [] { return UpgradeEnergy(); });
  AddKept(*items, "icon_NewCustomer", [] { return NewCustomer(); });
  AddKept(*items, "icon_Jackpot", [] { return Jackpot(); });
}

}  // namespace mk
