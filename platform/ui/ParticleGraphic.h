#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

// Draws the particles of the ParticleSystem on its object as small sprites
// that shrink and fade over their lifetime. Takes no pointer rays.
class ParticleGraphic : public Graphic {
 public:
  ParticleGraphic() { raycastTarget = false; }

  render::Sprite sprite;  // empty: the drawn "spark" sprite
  float size = 24.f;      // local units at birth
  float endSizeFactor = 0.4f;

  void Populate(render::RenderList& list, float alpha) override;
  bool HitTest(Vec2) override { return false; }
};

}  // namespace engine::ui
