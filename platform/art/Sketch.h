#pragma once

#include <initializer_list>
#include <vector>

#include "platform/art/Shapes.h"
#include "platform/render/PixelImage.h"

namespace engine::art {

// Draws in a 100 x 100 design square mapped onto an image (optionally scaled
// about its centre), so the kitchen things are written once at any size. Every
// shape gets the shared ink outline and a soft top-to-bottom shading over its
// own height; `Flat` variants draw without either.
class Sketch {
 public:
  Sketch(render::PixelImage& image, float scale = 1.f, Vec2 offset = {});

  render::PixelImage& image() { return image_; }
  Vec2 P(float x, float y) const;
  float D(float v) const { return v * unit_; }

  // The outline width in design units (0: none).
  float ink = 2.6f;

  void Circle(float x, float y, float r, Color c);
  void Ellipse(float x, float y, float rx, float ry, Color c);
  void Box(float x, float y, float hw, float hh, float radius, Color c);
  void Poly(std::initializer_list<Vec2> points, Color c);
  void Line(float x0, float y0, float x1, float y1, float halfWidth, Color c);
  void Star(float x, float y, float outer, float inner, int points, Color c);
  // Any shape built in pixel space with P and D, with its extent in design units.
  void Shape(const Sdf& shape, float x, float y, float reach, Color c);

  void FlatCircle(float x, float y, float r, Color c);
  void FlatEllipse(float x, float y, float rx, float ry, Color c);
  void FlatBox(float x, float y, float hw, float hh, float radius, Color c);
  void FlatPoly(std::initializer_list<Vec2> points, Color c);
  void FlatLine(float x0, float y0, float x1, float y1, float halfWidth, Color c);
  // A white shine.
  void Gloss(float x, float y, float rx, float ry, float alpha = 0.55f);
  // A four-pointed twinkle.
  void Twinkle(float x, float y, float r);

 private:
  void Paint(const Sdf& shape, engine::art::Box box, Color c, bool shaded);
  engine::art::Box Around(float x, float y, float reach) const;
  engine::art::Box AroundPoints(std::initializer_list<Vec2> points, float grow) const;

  render::PixelImage& image_;
  float unit_;
  Vec2 origin_;
};

// The ink every drawing shares.
inline constexpr Color kSketchInk{0.25f, 0.15f, 0.1f, 1.f};

}  // namespace engine::art
