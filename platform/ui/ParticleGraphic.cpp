/*
 * Turns each live particle into one textured quad, placed by the object's transform and tinted
 * with the graphic's colour.
 */
#include "platform/ui/ParticleGraphic.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/art/DrawnArt.h"

namespace engine::ui {

void ParticleGraphic::Populate(render::RenderList& list, float alpha) {
  auto* system = GetComponent<ParticleSystem>();
  if (!system || system->particleCount() == 0) return;
  // Looked up at the first draw with particles and then kept in the public field.
  if (!sprite) sprite = render::Sprites::Get(art::kInterfaceAtlas, "spark");
  const render::SpriteAtlas* atlas = render::Sprites::AtlasById(sprite.atlas);
  if (!atlas || atlas->page().empty()) return;
  const float w = static_cast<float>(atlas->page().width());
  const float h = static_cast<float>(atlas->page().height());
  const float s0 = sprite.rect.x / w, s1 = (sprite.rect.x + sprite.rect.width) / w;
  // The vertical coordinates are swapped because the corners below start at the bottom, while
  // sprite.rect.y is the sprite's top edge on the page.
  const float t0 = (sprite.rect.y + sprite.rect.height) / h, t1 = sprite.rect.y / h;
  const Vec2 uvs[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
  const Transform& t = gameObject()->transform();
  for (const Particle& p : system->particles()) {
    // A lifetime of zero counts as fully aged, so its alpha becomes 0 and it is skipped.
    const float life = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    // With size 24 and factor 0.4, half-way through life gives 24 * 0.7 / 2 = 8.4.
    const float half = size * (1.f + (endSizeFactor - 1.f) * life) * 0.5f;
    Color c = DrawColor(alpha);
    c.a *= 1.f - life;
    if (c.a <= 0.f) continue;
    const Vec2 corners[4] = {
        t.TransformPoint(p.position + Vec2{-half, -half}), t.TransformPoint(p.position + Vec2{half, -half}),
        t.TransformPoint(p.position + Vec2{half, half}), t.TransformPoint(p.position + Vec2{-half, half})};
    list.AddQuad(sprite.atlas, corners, uvs, c, grayscale());
  }
}

}  // namespace engine::ui
