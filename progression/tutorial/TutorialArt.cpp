/*
 * Paints the tutorial's own pictures from simple shapes and registers them in the interface atlas.
 * Each drawing function fills a fresh image and returns it, and EnsureTutorialArt passes these
 * functions to AddKept under the names the tutorial screens ask for. The shell's art is ensured
 * first, and an atlas that already holds the guide ends the call, so calling it again adds nothing
 * twice.
 */
#include "progression/tutorial/TutorialArt.h"

#include "platform/art/DrawnArt.h"
#include "platform/art/KeptArt.h"
#include "platform/art/Shapes.h"
#include "platform/render/Sprite.h"
#include "ui/ShellArt.h"

namespace mk {
namespace {

using engine::Color;
using engine::render::PixelImage;
using engine::render::SpriteBorder;
using namespace engine::art;

// A round-faced chef in a tall white hat and a marigold scarf.
PixelImage Guide() {
  // Later shapes cover earlier ones, so the order runs from coat and scarf to face, hat and
  // features.
  PixelImage img(256, 320);
  const Color skin = Hsv(0.07f, 0.35f, 0.98f);
  const Color coat = Color::White();
  const Color scarf = Hsv(0.09f, 0.85f, 1.f);
  Draw(img, RoundedBox({128, 270}, {92, 56}, 40), Fill{coat, Color{0.85f, 0.86f, 0.9f, 1}, kOutlineInk, 4.f});
  Draw(img, Polygon({{96, 214}, {160, 214}, {128, 252}}),
       Fill{Shade(scarf, 1.15f), Shade(scarf, 0.8f), kOutlineInk, 3.f});
  Draw(img, Circle({128, 160}, 62), Fill{Shade(skin, 1.05f), Shade(skin, 0.88f), kOutlineInk, 4.f});
  // The three circles are joined before filling, so the outline runs round the whole hat top
  // instead of crossing it where they overlap.
  Draw(img, Union(Union(Circle({92, 64}, 34), Circle({164, 64}, 34)), Circle({128, 46}, 40)),
       Fill{coat, Color{0.88f, 0.88f, 0.92f, 1}, kOutlineInk, 4.f});
  Draw(img, RoundedBox({128, 100}, {56, 16}, 6), Fill{coat, Color{0.9f, 0.9f, 0.93f, 1}, kOutlineInk, 4.f});
  Draw(img, Circle({106, 156}, 8), kOutlineInk);
  Draw(img, Circle({150, 156}, 8), kOutlineInk);
  Draw(img, Circle({96, 182}, 10), Hsv(0.98f, 0.35f, 1.f, 0.7f));
  Draw(img, Circle({160, 182}, 10), Hsv(0.98f, 0.35f, 1.f, 0.7f));
  // The cut-out circle sits 12 pixels higher and is 2 wider, which leaves a smile: its lower edge
  // is at 192 and the mouth's at 202, so it is 10 pixels thick in the middle.
  Draw(img, Subtract(Circle({128, 180}, 22), Circle({128, 168}, 24)), kOutlineInk);
  return img;
}

PixelImage Bubble() {
  PixelImage img(160, 128);
  Draw(img, Union(RoundedBox({80, 56}, {74, 50}, 28), Polygon({{18, 86}, {44, 100}, {6, 124}})),
       Fill{Color::White(), Color{0.95f, 0.94f, 0.9f, 1}, kOutlineInk, 4.f});
  return img;
}

PixelImage Frame() {
  PixelImage img(160, 160);
  const Color glow = Hsv(0.13f, 0.8f, 1.f);
  // Half sizes of 76 and 64 leave a ring 12 pixels wide; the middle stays undrawn so the framed
  // item shows through.
  Draw(img, Subtract(RoundedBox({80, 80}, {76, 76}, 22), RoundedBox({80, 80}, {64, 64}, 16)),
       Fill{Shade(glow, 1.2f), Shade(glow, 0.9f), Color::White(), 3.f});
  return img;
}

}  // namespace

void EnsureTutorialArt() {
  EnsureShellArt();
  auto* ui = engine::render::Sprites::Atlas(kInterfaceAtlas);
  // The guide is added first, so its presence stands for the whole set.
  if (!ui || ui->Has("tut_guide")) return;
  AddKept(*ui, "tut_guide", [] { return Guide(); });
  // The box starts 6 pixels in and its corners have a radius of 28, so they end at 34, inside the
  // 40 pixels that slicing keeps unstretched.
  AddKept(
      *ui, "tut_bubble", [] { return Bubble(); }, SpriteBorder{40, 40, 40, 44});
  AddKept(*ui, "tut_frame", [] { return Frame(); });
}

}  // namespace mk
