#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/RenderList.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// How a graphic is drawn beyond its colour; the toolkit knows a grey look.
struct Material {
  std::string name;
  bool grayscale = false;

  static const Material* Gray();
};

// Base of everything an interface object draws. A graphic with
// `raycastTarget` takes pointer rays over its rectangle.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  const Material* material = nullptr;
  // Multiplies the colour; a selectable sets it for its pressed and disabled looks.
  Color tint = Color::White();

  RectTransform* rectTransform();
  Canvas* canvas() const;
  bool grayscale() const { return material && material->grayscale; }
  // The colour drawn: colour times tint, alpha times `groupAlpha`.
  Color DrawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
  }

  // Appends this graphic's drawing; `alpha` is the product of its canvas groups.
  virtual void Populate(render::RenderList& list, float alpha) = 0;
  // Whether a ray at `screen` hits this graphic (inside its rectangle by default).
  virtual bool HitTest(Vec2 screen);

 protected:
  void Awake() override;

  // Maps a point of the local rectangle, given as fractions (0..1), to screen
  // pixels. The corners are fetched by BeginMapping.
  void BeginMapping();
  Vec2 Map(float u, float v) const {
    return corners_[0] + (corners_[1] - corners_[0]) * u + (corners_[3] - corners_[0]) * v;
  }

 private:
  RectTransform* rect_ = nullptr;
  Vec2 corners_[4];
};

}  // namespace engine::ui
