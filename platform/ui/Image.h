#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

// A sprite (or, without one, a solid rectangle) tinted by the colour.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum Origin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };

  render::Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;
  // Screen-independent thickness of sliced borders: border pixels per local unit.
  float pixelsPerUnitMultiplier = 1.f;

  // Sets the sprite by atlas and name (the placeholder when unknown).
  void SetSprite(std::string_view atlas, std::string_view name);
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void Populate(render::RenderList& list, float alpha) override;

 private:
  void QuadUv(render::RenderList& list, float u0, float v0, float u1, float v1, float s0, float t0, float s1,
              float t1, Color c);
  void PopulateSliced(render::RenderList& list, Color c);
  void PopulateRadial(render::RenderList& list, Color c);
  // The sprite's uv rectangle on its page.
  void SpriteUv(float& s0, float& t0, float& s1, float& t1) const;
};

}  // namespace engine::ui
