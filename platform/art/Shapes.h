#pragma once

#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/render/PixelImage.h"

namespace engine::art {

// A signed distance in pixels: negative inside the shape.
using Sdf = std::function<float(Vec2)>;

Sdf Circle(Vec2 centre, float radius);
Sdf Ellipse(Vec2 centre, Vec2 radii);
Sdf RoundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius);
Sdf Polygon(std::vector<Vec2> points);
// A regular polygon, first corner at `rotationDegrees` (90: pointing up).
Sdf RegularPolygon(Vec2 centre, float radius, int corners, float rotationDegrees = 90.f);
Sdf Star(Vec2 centre, float outer, float inner, int points);
Sdf Heart(Vec2 centre, float size);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Segment(Vec2 a, Vec2 b, float halfWidth);

struct Fill {
  Color top;
  Color bottom;
  Color outline = Color::Clear();
  float outlineWidth = 0.f;
};

// The dark brown outline the drawn sprites share.
inline constexpr Color kOutlineInk{0.27f, 0.17f, 0.12f, 1.f};

// Pixels a shape may touch; an empty box means the whole image.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  static Box Around(Vec2 centre, float radius);
};

// Paints a shape with anti-aliased edges: a vertical gradient inside an outline.
void Draw(render::PixelImage& image, const Sdf& shape, const Fill& fill, Box box = {});
void Draw(render::PixelImage& image, const Sdf& shape, Color color, Box box = {});

// Whole digits in a blocky face with an outline; `height` in pixels; `at` is
// the centre of the text.
void DrawNumber(render::PixelImage& image, int value, Vec2 at, float height, Color color, Color outline);

Color Hsv(float hue, float saturation, float value, float alpha = 1.f);
Color Shade(Color c, float factor);  // below 1 darker, above 1 lighter
Color Mix(Color a, Color b, float t);

}  // namespace engine::art
