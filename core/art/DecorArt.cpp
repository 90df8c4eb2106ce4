/*
 * Paints furniture and character portraits from nothing but a short text id. A furniture id is
 * split into numbers that choose a kind of piece from a table for its house and a main colour, and
 * one switch then paints that kind. A character name is hashed instead, and different parts of the
 * hash choose clothes, hair and skin, with one special name getting a hat and apron. No random
 * source or stored state is involved, so the same text gives the same picture. Later drawing calls
 * cover earlier ones, which makes the order of calls part of each design.
 */
#include "core/art/DecorArt.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/art/ItemArt.h"
#include "platform/art/Sketch.h"

namespace mk::art {
namespace {

using items::Below;
using items::Gold;
using items::Porcelain;
using items::Steel;

// A new kind needs a case in DrawPiece as well as a place in a PieceFor table. That switch has no
// default, so a kind without a case would leave the image blank.
enum class Piece {
  Door,
  Counter,
  Register,
  Table,
  Chairs,
  Board,
  Plant,
  Lamp,
  Display,
  Coffee,
  Rug,
  Shelf,
  Fireplace,
  Pergola,
  Fountain,
  Stage
};

// House 2 has its own table of ten kinds, and every other house number, including 0, uses the
// table of twenty.
Piece PieceFor(int house, int piece) {
  if (house == 2) {
    const Piece second[] = {Piece::Door, Piece::Pergola, Piece::Table,   Piece::Plant,   Piece::Fountain,
                            Piece::Lamp, Piece::Stage,   Piece::Display, Piece::Pergola, Piece::Door};
    // Pieces of this house count from 200: 203 gives 103 % 10 = 3, a plant, and 208 gives index 8,
    // a pergola. The added 100 keeps the index from going negative for numbers down to 100.
    return second[(piece - 200 + 100) % 10];
  }
  const Piece first[] = {Piece::Door,  Piece::Counter, Piece::Register,  Piece::Table,  Piece::Chairs,
                         Piece::Board, Piece::Plant,   Piece::Counter,   Piece::Lamp,   Piece::Chairs,
                         Piece::Board, Piece::Plant,   Piece::Display,   Piece::Chairs, Piece::Coffee,
                         Piece::Rug,   Piece::Shelf,   Piece::Fireplace, Piece::Table,  Piece::Door};
  // Piece 109 gives 209 % 20 = 9, the chairs. A piece of 0, left by an id that could not be read,
  // gives 100 % 20 = 0, the door.
  return first[(piece - 100 + 200) % 20];
}

void Chair(Sketch& s, float x, float k, Color c) {
  s.Box(x, 46, 14 * k, 18 * k, 4 * k, c);
  s.Box(x, 66, 17 * k, 4 * k, 2, Shade(c, 0.9f));
  s.Line(x - 13 * k, 70, x - 14 * k, 90, 2.2f, Shade(c, 0.75f));
  s.Line(x + 13 * k, 70, x + 14 * k, 90, 2.2f, Shade(c, 0.75f));
}

// Five petals sit 72 degrees apart on a ring of radius 6 * k. Each has radius 5 * k, so neighbours
// overlap, and the centre is drawn last to cover the place where they meet.
void Flowers(Sketch& s, float x, float y, float k, float hue) {
  for (int i = 0; i < 5; ++i) {
    const float a = i * 2 * kPi / 5;
    s.Circle(x + std::cos(a) * 6 * k, y + std::sin(a) * 6 * k, 5 * k, Hsv(hue, 0.6f, 1.f));
  }
  s.Circle(x, y, 3.5f * k, Hsv(0.13f, 0.8f, 1.f));
}

// piece picks the general design, while piece_id picks variants within it by exact number. The
// tables repeat but these tests do not: 129 also maps to Chairs, yet it gets the plain pair rather
// than the booth of 109.
void DrawPiece(Sketch& s, Piece piece, Color c, int piece_id) {
  const Color wood = Hsv(0.07f, 0.55f, 0.65f);
  switch (piece) {
    case Piece::Door:
      s.Box(50, 52, 32, 42, 16, Shade(c, 0.8f));
      s.Box(50, 56, 26, 38, 12, c);
      s.FlatBox(50, 36, 18, 14, 9, Color{0.75f, 0.9f, 1.f, 1});
      s.Circle(68, 62, 3, Gold());
      s.Box(50, 95, 36, 3, 1, Shade(c, 0.6f));
      return;
    case Piece::Counter:
      s.Box(50, 66, 44, 26, 3, c);
      s.Box(50, 38, 48, 5, 2, Shade(c, 1.25f));
      for (int i = 0; i < 3; ++i) s.FlatBox(22 + i * 28, 68, 10, 16, 2, Shade(c, 0.88f));
      Flowers(s, 80, 26, 0.6f, 0.9f);
      return;
    case Piece::Register:
      s.Box(50, 80, 40, 14, 3, wood);
      // The sloped body rests on the base, whose top edge is 80 - 14 = 66.
      s.Poly({{22, 66}, {78, 66}, {70, 36}, {30, 36}}, c);
      s.FlatBox(50, 44, 16, 6, 2, Color{0.4f, 0.9f, 0.6f, 1});
      for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 4; ++i) s.FlatCircle(36 + i * 9, 54 + r * 6, 2.2f, Porcelain());
      s.Box(50, 26, 10, 8, 2, Shade(c, 1.2f));
      return;
    case Piece::Table:
      s.Ellipse(50, 44, 44, 10, Porcelain());
      s.FlatEllipse(50, 43, 38, 7, c);
      s.Box(50, 70, 4, 24, 1, wood);
      s.Box(50, 93, 18, 3, 2, wood);
      Flowers(s, 50, 32, 0.55f, 0.97f);
      return;
    case Piece::Chairs:
      if (piece_id == 109) {  // booth seats
        s.Box(50, 50, 44, 30, 10, c);
        s.Box(50, 74, 46, 10, 4, Shade(c, 1.15f));
        for (int i = 0; i < 3; ++i) s.FlatLine(24 + i * 26, 28, 24 + i * 26, 64, 1.2f, Shade(c, 0.8f));
        return;
      }
      if (piece_id == 113) {  // bar stools
        for (int i = -1; i <= 1; i += 2) {
          s.Ellipse(50 + i * 22, 40, 14, 5, c);
          s.Line(50 + i * 22, 44, 50 + i * 22, 88, 2.2f, Steel());
          s.Ellipse(50 + i * 22, 90, 10, 3, Steel());
          s.Line(50 + i * 22 - 8, 70, 50 + i * 22 + 8, 70, 1.4f, Steel());
        }
        return;
      }
      Chair(s, 30, 0.9f, c);
      Chair(s, 70, 0.9f, c);
      return;
    case Piece::Board:
      s.Box(50, 46, 38, 30, 4, wood);
      // Piece 110 gets a pale canvas for its landscape. Other boards get a dark panel with written
      // lines, and legs so that they stand on the floor.
      s.FlatBox(50, 46, 32, 24, 2, piece_id == 110 ? Color{0.95f, 0.92f, 0.85f, 1} : Hsv(0.4f, 0.3f, 0.3f));
      if (piece_id == 110) {  // wall art: a landscape
        s.FlatPoly({{22, 66}, {40, 40}, {58, 66}}, Hsv(0.35f, 0.5f, 0.6f));
        s.FlatPoly({{40, 66}, {62, 34}, {78, 66}}, Hsv(0.4f, 0.5f, 0.5f));
        s.FlatCircle(68, 32, 5, Hsv(0.12f, 0.8f, 1.f));
      } else {
        for (int i = 0; i < 4; ++i)
          s.FlatLine(28, 32 + i * 9, 64 - (i % 2) * 10, 32 + i * 9, 1.4f, Porcelain());
        s.Line(40, 78, 32, 96, 2, wood);
        s.Line(60, 78, 68, 96, 2, wood);
      }
      return;
    case Piece::Plant:
      if (piece_id == 111 || piece_id == 203) {  // a flower stand or herb bed
        s.Box(50, 78, 42, 14, 3, c);
        // Stems start at y 64, the top edge of the box, and each flower head is drawn over the
        // upper end of its stem.
        for (int i = 0; i < 4; ++i) {
          s.Line(26 + i * 16, 64, 26 + i * 16, 50, 1.5f, Hsv(0.3f, 0.6f, 0.55f));
          Flowers(s, 26 + i * 16, 46, 0.7f, 0.9f + i * 0.07f);
        }
        return;
      }
      s.Ellipse(50, 38, 20, 28, Hsv(0.32f, 0.6f, 0.7f));
      s.Ellipse(30, 52, 16, 10, Hsv(0.3f, 0.6f, 0.75f));
      s.Ellipse(70, 52, 16, 10, Hsv(0.3f, 0.6f, 0.75f));
      s.Poly({{30, 64}, {70, 64}, {64, 94}, {36, 94}}, c);
      s.FlatBox(50, 68, 20, 2.5f, 1, Shade(c, 1.3f));
      return;
    case Piece::Lamp:
      // Three lamps hang at x 22, 50 and 78. The term std::abs(i) * 6 lifts the outer two by 6
      // units and has to stay the same in the cord, the shade, its cut line and the bulb, or a
      // lamp would come apart.
      for (int i = -1; i <= 1; ++i) {
        const float x = 50 + i * 28;
        s.Line(x, 4, x, 28 - std::abs(i) * 6.f, 1, kSketchInk);
        // Below cuts at a height in converted units, so s.P is used just for its y and the x of 0
        // has no effect.
        s.Shape(Below(Circle(s.P(x, 42 - std::abs(i) * 6.f), s.D(14)), s.P(0, 34 - std::abs(i) * 6.f).y), x,
                40, 14, c);
        s.FlatCircle(x, 48 - std::abs(i) * 6.f, 5, Hsv(0.14f, 0.5f, 1.f, 0.9f));
      }
      return;
    case Piece::Display:
      s.Box(50, 62, 42, 32, 5, c);
      s.FlatBox(50, 52, 36, 18, 3, Color{0.8f, 0.93f, 1.f, 0.9f});
      for (int i = 0; i < 3; ++i) s.Circle(30 + i * 20, 60, 6, Hsv(0.93f - i * 0.1f, 0.45f, 1.f));
      for (int i = 0; i < 3; ++i) s.Box(30 + i * 20, 44, 6, 4, 2, Hsv(0.1f, 0.4f, 1.f));
      return;
    case Piece::Coffee:
      s.Box(50, 74, 42, 20, 3, c);
      s.Box(40, 40, 18, 14, 3, Steel());
      s.Box(40, 48, 5, 5, 1, Porcelain());
      for (int i = 0; i < 2; ++i) s.Box(70 + i * 10, 48, 4, 6, 1, Porcelain());
      return;
    case Piece::Rug:
      s.Ellipse(50, 66, 46, 24, c);
      s.FlatEllipse(50, 66, 36, 17, Shade(c, 1.25f));
      s.FlatEllipse(50, 66, 20, 9, Shade(c, 0.85f));
      return;
    case Piece::Shelf:
      s.Box(50, 52, 36, 44, 3, wood);
      for (int r = 0; r < 3; ++r) {
        s.FlatBox(50, 28 + r * 26, 31, 10, 1, Shade(wood, 0.7f));
        for (int i = 0; i < 6; ++i) {
          // Half heights cycle through 8, 7 and 6 so the books look uneven. The case itself is
          // always wood, so the piece colour shows only through c.r, which shifts the book hues.
          s.FlatBox(26 + i * 9.6f, 30 + r * 26, 4, 8 - (i % 3), 1,
                    Hsv(c.r * 0.3f + i * 0.15f + r * 0.1f, 0.55f, 0.8f));
        }
      }
      return;
    case Piece::Fireplace:
      s.Box(50, 60, 42, 34, 3, c);
      s.Box(50, 26, 46, 5, 2, Shade(c, 0.8f));
      s.Shape(Below(Circle(s.P(50, 70), s.D(24)), s.P(0, 56).y), 50, 76, 24, kSketchInk);
      s.Box(50, 72, 24, 22, 12, Hsv(0.05f, 0.3f, 0.18f));
      // The middle flame is raised by 6 and all three are drawn over the dark opening.
      for (int i = -1; i <= 1; ++i)
        s.Ellipse(50 + i * 8, 82 - (i == 0 ? 6.f : 0.f), 6, 11, Hsv(0.07f, 0.9f, 1.f));
      return;
    case Piece::Pergola:
      s.Line(18, 30, 18, 94, 3, wood);
      s.Line(82, 30, 82, 94, 3, wood);
      s.Box(50, 24, 44, 6, 2, wood);
      for (int i = 0; i < 5; ++i) s.Circle(16 + i * 17, 30, 7, Hsv(0.3f, 0.6f, 0.7f));
      for (int i = 0; i < 3; ++i) Flowers(s, 26 + i * 24, 34, 0.45f, 0.95f);
      // Piece 208 alone gets a roof in the main colour. Other pergolas show no trace of c.
      if (piece_id == 208) s.Poly({{4, 22}, {96, 22}, {50, 4}}, c);
      return;
    case Piece::Fountain:
      s.Ellipse(50, 80, 44, 12, Steel());
      s.FlatEllipse(50, 78, 36, 7, Hsv(0.55f, 0.6f, 0.95f));
      s.Box(50, 54, 5, 22, 2, Steel());
      s.Ellipse(50, 36, 18, 5, Steel());
      for (int i = -1; i <= 1; i += 2) s.FlatLine(50, 28, 50 + i * 22, 68, 1.5f, Hsv(0.55f, 0.5f, 1.f, 0.8f));
      s.FlatLine(50, 30, 50, 14, 1.8f, Hsv(0.55f, 0.5f, 1.f, 0.8f));
      return;
    case Piece::Stage:
      s.Box(50, 80, 46, 12, 2, wood);
      s.Box(14, 44, 8, 40, 2, c);
      s.Box(86, 44, 8, 40, 2, c);
      s.Box(50, 10, 46, 6, 2, Shade(c, 0.8f));
      s.Star(50, 48, 14, 6, 5, Gold());
      return;
  }
}

}  // namespace

render::PixelImage DrawFurniture(std::string_view id) {
  int house = 0, piece = 0, skin = 0;
  // The view may not end in a zero byte, which sscanf needs, so it is copied into a string that
  // lives until the call ends. Numbers that cannot be read keep their 0, so "1_109" means skin 0.
  std::sscanf(std::string(id).c_str(), "%d_%d_%d", &house, &piece, &skin);
  render::PixelImage img(192, 192);
  // fmod brings the sum back into one turn of the colour wheel. For "1_109_1" it is 0.02 + 0.27 +
  // 0.11 + 5.45 = 5.85, giving hue 0.85. Pieces 20 apart share a hue, as 20 * 0.05 is a full turn.
  const Color c = Hsv(std::fmod(0.02f + skin * 0.27f + house * 0.11f + piece * 0.05f, 1.f), 0.5f, 0.85f);
  Sketch s(img, 0.95f);
  s.ink = 2.f;
  DrawPiece(s, PieceFor(house, piece), c, piece);
  return img;
}

render::PixelImage DrawCharacter(std::string_view name) {
  unsigned hash = 2166136261u;
  // This is the 32-bit FNV-1a hash, relying on unsigned wraparound. The cast stops bytes above 127
  // from being sign-extended where char is signed. Changing the hash would change the look of
  // existing characters.
  for (char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
  render::PixelImage img(128, 192);
  Sketch s(img, 0.8f);
  s.ink = 2.4f;
  const bool host = name == "host";
  const Color shirt = Hsv((hash % 360) / 360.f, 0.55f, 0.85f);
  // Dividing by 360 first uses a part of the hash the shirt hue did not. Hue stays between 0.03
  // and about 0.14, and brightness is 0.25, 0.4, 0.55 or 0.7. A hash of 100000 gives 277 % 40 =
  // 37, so hue 0.133, and 24 % 4 = 0, so brightness 0.25.
  const Color hair = Hsv(0.03f + ((hash / 360) % 40) / 360.f, 0.6f, 0.25f + ((hash >> 12) % 4) * 0.15f);
  const Color skins[] = {
      {1.f, 0.86f, 0.72f, 1}, {0.93f, 0.72f, 0.55f, 1}, {0.72f, 0.5f, 0.35f, 1}, {0.55f, 0.36f, 0.25f, 1}};
  const Color skin = skins[(hash >> 8) % 4];
  // The design square sits in the middle of the tall picture: the figure runs from y -10 to 140.
  s.Box(50, 108, 32, 30, 18, host ? Porcelain() : shirt);
  if (host) s.Box(50, 114, 20, 22, 6, Hsv(0.99f, 0.6f, 0.8f));
  s.Circle(50, 56, 28, skin);
  const bool longHair = (hash >> 16) % 2 == 0;
  // Long hair is a half disc that covers the lower face. The second, slightly smaller face circle
  // is then painted on top, leaving hair visible only around the edge, so these steps cannot be
  // swapped.
  if (longHair) s.Shape(Below(Circle(s.P(50, 54), s.D(31)), s.P(0, 54).y), 50, 64, 31, hair);
  s.Circle(50, 56, 26, skin);
  // Cutting the lower circle out of the upper one leaves a crescent. At the middle it runs from y
  // 20 to 38, clear of the eyes at 60.
  s.Shape(Subtract(Circle(s.P(50, 50), s.D(30)), Circle(s.P(50, 66), s.D(28))), 50, 40, 30, hair);
  if (host) {
    s.Box(50, 26, 22, 6, 2, Porcelain());
    s.Shape(
        Union(Union(Circle(s.P(36, 16), s.D(12)), Circle(s.P(64, 16), s.D(12))), Circle(s.P(50, 8), s.D(14))),
        50, 14, 26, Porcelain());
  }
  s.FlatCircle(40, 60, 3.5f, kSketchInk);
  s.FlatCircle(60, 60, 3.5f, kSketchInk);
  s.FlatCircle(41, 59, 1.2f, Color::White());
  s.FlatCircle(61, 59, 1.2f, Color::White());
  s.FlatCircle(34, 68, 4, Hsv(0.98f, 0.45f, 1.f, 0.6f));
  s.FlatCircle(66, 68, 4, Hsv(0.98f, 0.45f, 1.f, 0.6f));
  // Keeping only the part of the disc under y 69 turns it into an open smile.
  s.Shape(Below(Circle(s.P(50, 68), s.D(8)), s.P(0, 69).y), 50, 72, 8, Hsv(0.98f, 0.6f, 0.7f));
  return img;
}

}  // namespace mk::art
