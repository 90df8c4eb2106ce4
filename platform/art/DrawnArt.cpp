/*
 * Paints the interface sprites from layered shapes and fills the interface atlas with them.
 * EnsureDrawnArt creates the atlas when it is missing, and AddInterfaceSprites hands AddKept a
 * drawing function per sprite, which runs only when no kept copy exists. Painters added by other
 * code run after that, so they find the atlas in place. Within one drawing a later Draw covers an
 * earlier one and y grows downwards, so the order of the calls matters.
 */
#include "platform/art/DrawnArt.h"

#include <algorithm>
#include <cmath>

#include "platform/art/KeptArt.h"
#include "platform/art/Shapes.h"
#include "platform/render/Sprite.h"

namespace engine::art {
namespace {

using render::PixelImage;
using render::SpriteBorder;

PixelImage Button(float hue, float sat, float value) {
  PixelImage img(96, 96);
  const Color base = Hsv(hue, sat, value);
  // Both boxes are 90 by 86 pixels, but this one sits 4 lower: it spans y 7 to 93 and the face y 3
  // to 89, so a dark strip 4 pixels high stays visible below the face.
  Draw(img, RoundedBox({48, 50}, {45, 43}, 22), Shade(base, 0.55f));  // the drop shadow edge
  Draw(img, RoundedBox({48, 46}, {45, 43}, 22),
       Fill{Shade(base, 1.25f), Shade(base, 0.85f), Shade(base, 0.5f), 3.f});
  Draw(img, RoundedBox({48, 26}, {34, 10}, 10), Color{1, 1, 1, 0.3f});
  return img;
}

PixelImage Panel(Color fill, Color edge) {
  PixelImage img(96, 96);
  Draw(img, RoundedBox({48, 48}, {46, 46}, 24), Fill{Shade(fill, 1.05f), Shade(fill, 0.95f), edge, 5.f});
  return img;
}

PixelImage Bar(Color fill, Color edge) {
  PixelImage img(64, 32);
  Draw(img, RoundedBox({32, 16}, {30, 14}, 14), Fill{Shade(fill, 1.2f), Shade(fill, 0.85f), edge, 2.5f});
  return img;
}

// A thick, outlined bar with a shine along its top: readable on any backdrop.
PixelImage LoadingBar(Color fill, Color edge) {
  PixelImage img(64, 32);
  Draw(img, RoundedBox({32, 16}, {31, 15}, 15), Fill{Shade(fill, 1.15f), Shade(fill, 0.85f), edge, 3.5f});
  Draw(img, RoundedBox({32, 10}, {22, 3}, 3), Color{1, 1, 1, 0.45f});
  return img;
}

PixelImage Cell(Color fill) {
  PixelImage img(96, 96);
  Draw(img, RoundedBox({48, 48}, {44, 44}, 14),
       Fill{Shade(fill, 1.04f), Shade(fill, 0.96f), Shade(fill, 0.85f), 2.f});
  return img;
}

PixelImage SelectionFrame() {
  PixelImage img(96, 96);
  const Color c = Hsv(0.12f, 0.9f, 1.f);
  // Cutting the inner box out of the outer one leaves a ring 46 - 38 = 8 pixels wide and the
  // middle undrawn, so what lies under the frame stays visible.
  Draw(img, Subtract(RoundedBox({48, 48}, {46, 46}, 16), RoundedBox({48, 48}, {38, 38}, 10)),
       Fill{Shade(c, 1.2f), c, kOutlineInk, 1.5f});
  return img;
}

PixelImage Bubble() {
  PixelImage img(128, 128);
  Draw(img, Circle({64, 64}, 60),
       Fill{Color{0.75f, 0.92f, 1.f, 0.35f}, Color{0.55f, 0.8f, 1.f, 0.45f}, Color{0.4f, 0.7f, 0.95f, 0.9f},
            3.f});
  Draw(img, Ellipse({42, 36}, {16, 9}), Color{1, 1, 1, 0.8f});
  Draw(img, Circle({92, 92}, 5), Color{1, 1, 1, 0.6f});
  return img;
}

PixelImage Cobweb() {
  PixelImage img(128, 128);
  const Color silk{0.93f, 0.93f, 0.97f, 0.9f};
  const Vec2 c{64, 64};
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4.f + 0.2f;
    Draw(img, Segment(c, {c.x + std::cos(a) * 62, c.y + std::sin(a) * 62}, 1.4f), silk);
  }
  for (float r : {16.f, 30.f, 44.f, 58.f}) {
    for (int i = 0; i < 8; ++i) {
      // The angles are those of the spokes (45 degrees apart, turned by 0.2 radians), so both ends
      // of each thread land on a spoke; change the two formulas together.
      const float a0 = i * kPi / 4.f + 0.2f, a1 = (i + 1) * kPi / 4.f + 0.2f;
      Draw(img,
           Segment({c.x + std::cos(a0) * r, c.y + std::sin(a0) * r},
                   {c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}, 1.2f),
           silk, Box::Around(c, r + 2));
    }
  }
  return img;
}

PixelImage Carton() {
  PixelImage img(128, 128);
  const Color board = Hsv(0.08f, 0.5f, 0.72f);
  Draw(img, RoundedBox({64, 68}, {56, 50}, 8),
       Fill{Shade(board, 1.15f), Shade(board, 0.85f), kOutlineInk, 3.f});
  Draw(img, Polygon({{8, 30}, {120, 30}, {108, 14}, {20, 14}}),
       Fill{Shade(board, 1.3f), Shade(board, 1.1f), kOutlineInk, 3.f});
  Draw(img, RoundedBox({64, 66}, {10, 50}, 2), Hsv(0.1f, 0.3f, 0.92f));
  return img;
}

PixelImage Chest() {
  PixelImage img(128, 128);
  const Color wood = Hsv(0.07f, 0.6f, 0.6f);
  const Color gold = Hsv(0.13f, 0.8f, 0.95f);
  Draw(img, RoundedBox({64, 80}, {54, 34}, 8),
       Fill{Shade(wood, 1.15f), Shade(wood, 0.8f), kOutlineInk, 3.5f});
  // The lid spans y 18 to 62 and covers the top 16 pixels of the body, which starts at 46; the
  // lock comes last because it lies across the lid's lower edge.
  Draw(img, RoundedBox({64, 40}, {54, 22}, 18), Fill{Shade(wood, 1.35f), wood, kOutlineInk, 3.5f});
  Draw(img, RoundedBox({64, 62}, {10, 14}, 3), Fill{gold, Shade(gold, 0.8f), kOutlineInk, 2.5f});
  return img;
}

PixelImage Toggle(bool on) {
  PixelImage img(96, 56);
  const Color c = on ? Hsv(0.33f, 0.6f, 0.8f) : Color{0.7f, 0.7f, 0.72f, 1.f};
  Draw(img, RoundedBox({48, 28}, {44, 24}, 24), Fill{Shade(c, 1.1f), Shade(c, 0.9f), Shade(c, 0.6f), 2.f});
  // The knob sits 20 pixels left or right of the middle, 48. With radius 19 it leaves 5 pixels to
  // the track's edge above and below (24 - 19) and at its outer end (92 - 87).
  Draw(img, Circle({on ? 68.f : 28.f, 28}, 19),
       Fill{Color::White(), Color{0.9f, 0.9f, 0.9f, 1}, Color{0.5f, 0.5f, 0.5f, 1}, 1.5f});
  return img;
}

PixelImage Checkmark() {
  PixelImage img(64, 64);
  const Color c = Hsv(0.33f, 0.7f, 0.7f);
  Draw(img, Union(Segment({12, 34}, {26, 50}, 6), Segment({26, 50}, {54, 14}, 6)), c);
  return img;
}

PixelImage Handle() {
  PixelImage img(64, 64);
  Draw(img, Circle({32, 32}, 28), Fill{Color::White(), Color{0.88f, 0.88f, 0.9f, 1}, kOutlineInk, 2.5f});
  return img;
}

PixelImage Hand() {
  PixelImage img(96, 128);
  const Color skin{1.f, 0.86f, 0.72f, 1.f};
  const Fill f{Shade(skin, 1.05f), Shade(skin, 0.9f), kOutlineInk, 3.f};
  // One union gives palm and finger a single outline; drawn one by one, the ink line would cross
  // the hand where they overlap, between y 56 and 76.
  Draw(img, Union(RoundedBox({48, 88}, {30, 32}, 16), RoundedBox({34, 40}, {10, 36}, 10)), f);
  return img;
}

PixelImage Arrow() {
  PixelImage img(64, 64);
  const Color c = Hsv(0.02f, 0.75f, 0.95f);
  Draw(img, Polygon({{32, 60}, {4, 28}, {20, 28}, {20, 4}, {44, 4}, {44, 28}, {60, 28}}),
       Fill{Shade(c, 1.2f), c, kOutlineInk, 2.5f});
  return img;
}

// A lucky wheel of eight wedges in two warm colours with a rim and a hub.
PixelImage Wheel() {
  PixelImage img(256, 256);
  const Vec2 c{128, 128};
  Draw(img, Circle(c, 124), Fill{Hsv(0.09f, 0.55f, 0.95f), Hsv(0.07f, 0.6f, 0.7f), kOutlineInk, 3.f});
  for (int w = 0; w < 8; ++w) {
    std::vector<Vec2> points{c};
    // Seven rim points, 7.5 degrees apart, stand in for the arc. Wedge 0 runs from 67.5 to 112.5
    // degrees, centred straight below the hub as y grows downwards, and each next wedge is centred
    // 45 degrees less, so wedge 2 lies to the right. At radius 112 the straight pieces stray from
    // the true circle by about a quarter of a pixel.
    for (int k = 0; k <= 6; ++k) {
      const float a =
          (90.f - 22.5f - 45.f * static_cast<float>(w) + 7.5f * static_cast<float>(k)) * 3.14159265f / 180.f;
      points.push_back({c.x + 112.f * std::cos(a), c.y + 112.f * std::sin(a)});
    }
    const Color face = w % 2 ? Hsv(0.12f, 0.35f, 1.f) : Hsv(0.02f, 0.55f, 0.95f);
    Draw(img, Polygon(points), Fill{Shade(face, 1.1f), face, kOutlineInk, 1.5f});
  }
  Draw(img, Circle(c, 20), Fill{Hsv(0.12f, 0.7f, 1.f), Hsv(0.1f, 0.8f, 0.8f), kOutlineInk, 2.5f});
  return img;
}

PixelImage Spark() {
  PixelImage img(32, 32);
  Draw(img, Circle({16, 16}, 14), Fill{Color{1, 1, 0.85f, 0.5f}, Color{1, 0.95f, 0.7f, 0.5f}});
  Draw(img, Star({16, 16}, 14, 4, 4), Color::White());
  return img;
}

PixelImage TopBar() {
  PixelImage img(96, 96);
  const Color c = Hsv(0.08f, 0.35f, 0.98f);
  Draw(img, RoundedBox({48, 40}, {46, 38}, 20),
       Fill{Shade(c, 1.05f), Shade(c, 0.9f), Hsv(0.07f, 0.5f, 0.6f), 3.f});
  return img;
}

// The names are repeated by hand in InterfaceSpriteNames, so a sprite added or renamed here must
// be changed there too. The name is also part of the key the drawing is kept under.
void AddInterfaceSprites(render::SpriteAtlas& ui) {
  // Wide enough to hold the whole round corner: the button starts 3 pixels in and its radius is
  // 22, so the curve ends at 25, inside the 30 of the border. A change to a drawing's inset or
  // radius needs its border checked the same way.
  const SpriteBorder button{30, 30, 30, 30};
  AddKept(
      ui, "btn_green", [] { return Button(0.3f, 0.6f, 0.8f); }, button);
  AddKept(
      ui, "btn_blue", [] { return Button(0.57f, 0.65f, 0.9f); }, button);
  AddKept(
      ui, "btn_red", [] { return Button(0.0f, 0.65f, 0.9f); }, button);
  AddKept(
      ui, "btn_yellow", [] { return Button(0.12f, 0.75f, 1.f); }, button);
  AddKept(
      ui, "btn_gray", [] { return Button(0.6f, 0.05f, 0.75f); }, button);
  AddKept(ui, "panel", [] { return Panel(Hsv(0.1f, 0.12f, 1.f), Hsv(0.07f, 0.5f, 0.6f)); }, {32, 32, 32, 32});
  AddKept(ui, "panel_dark", [] { return Panel(Hsv(0.07f, 0.35f, 0.55f), Hsv(0.07f, 0.5f, 0.35f)); },
          {32, 32, 32, 32});
  AddKept(ui, "top_bar", [] { return TopBar(); }, {30, 30, 30, 30});
  // The bars take 16 at the ends, inset 2 plus radius 14, and 14 above and below, which leaves 4
  // of the 32 rows between the borders.
  AddKept(ui, "bar_bg",
          [] {
            return Bar(Color{0.35f, 0.27f, 0.22f, 1}, Color{0.2f, 0.14f, 0.1f, 1});
          },
          {16, 14, 16, 14});
  AddKept(ui, "bar_fill", [] { return Bar(Hsv(0.3f, 0.7f, 0.85f), Hsv(0.3f, 0.8f, 0.5f)); },
          {16, 14, 16, 14});
  AddKept(ui, "cell", [] { return Cell(Hsv(0.1f, 0.15f, 0.98f)); }, {20, 20, 20, 20});
  AddKept(ui, "cell_alt", [] { return Cell(Hsv(0.1f, 0.22f, 0.92f)); }, {20, 20, 20, 20});
  AddKept(ui, "frame_select", [] { return SelectionFrame(); }, {24, 24, 24, 24});
  AddKept(ui, "bubble", [] { return Bubble(); });
  AddKept(ui, "cobweb", [] { return Cobweb(); });
  AddKept(ui, "carton", [] { return Carton(); });
  AddKept(ui, "chest", [] { return Chest(); });
  AddKept(ui, "toggle_on", [] { return Toggle(true); });
  AddKept(ui, "toggle_off", [] { return Toggle(false); });
  AddKept(ui, "checkmark", [] { return Checkmark(); });
  AddKept(ui, "slider_handle", [] { return Handle(); });
  AddKept(ui, "hand", [] { return Hand(); });
  AddKept(ui, "arrow", [] { return Arrow(); });
  AddKept(ui, "spark", [] { return Spark(); });
  AddKept(ui, "spin_wheel", [] { return Wheel(); });
  AddKept(ui, "loading_track",
          [] {
            return LoadingBar(Color{1.f, 0.96f, 0.88f, 1}, Hsv(0.07f, 0.6f, 0.4f));
          },
          {16, 14, 16, 14});
  AddKept(ui, "loading_fill", [] { return LoadingBar(Hsv(0.09f, 0.8f, 1.f), Hsv(0.06f, 0.8f, 0.6f)); },
          {16, 14, 16, 14});
}

std::vector<std::string>& ShowcaseList() {
  static std::vector<std::string> ids;
  return ids;
}

}  // namespace

std::vector<std::string> InterfaceSpriteNames() {
  std::vector<std::string> names{
      "btn_green", "btn_blue", "btn_red",  "btn_yellow",    "btn_gray",     "panel",        "panel_dark",
      "top_bar",   "bar_bg",   "bar_fill", "cell",          "cell_alt",     "frame_select", "bubble",
      "cobweb",    "carton",   "chest",    "toggle_on",     "toggle_off",   "checkmark",    "slider_handle",
      "hand",      "arrow",    "spark",    "loading_track", "loading_fill", "spin_wheel"};
  return names;
}

namespace {

// Built on first use, so a painter can be added from a static initialiser in another source file
// whatever the order in which files are initialised.
std::vector<ArtPainter>& Painters() {
  static std::vector<ArtPainter> painters;
  return painters;
}

}  // namespace

void AddArtPainter(ArtPainter painter) {
  auto& painters = Painters();
  if (std::find(painters.begin(), painters.end(), painter) != painters.end()) return;
  painters.push_back(painter);
  if (render::Sprites::Atlas(kInterfaceAtlas)) painter();
}

void EnsureDrawnArt() {
  if (!render::Sprites::Atlas(kInterfaceAtlas))
    AddInterfaceSprites(render::Sprites::CreateAtlas(kInterfaceAtlas));
  // A painter must not add a new painter from here: the push_back could move the vector while this
  // loop walks it.
  for (ArtPainter painter : Painters()) painter();
}

void SetShowcaseItems(std::vector<std::string> ids) { ShowcaseList() = std::move(ids); }

// The reference is to the one shared list, so a later SetShowcaseItems changes what its holder
// sees.
const std::vector<std::string>& ShowcaseItems() { return ShowcaseList(); }

}  // namespace engine::art
