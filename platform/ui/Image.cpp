/*
 * Turns an image's settings into quads or a triangle fan on a render list. Populate works out the
 * colour and corners, then picks one path: nine slices, a partial fill, or a single quad that may
 * be narrowed to keep the sprite's proportions. Shapes are computed as fractions of the rectangle
 * and reach screen pixels through Map, while matching fractions of the sprite's uv range select
 * the texels. The corners must be fetched before either helper runs, which is why Populate does it
 * first.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine::ui {

void Image::SetSprite(std::string_view atlas, std::string_view name) {
  sprite = render::Sprites::Get(atlas, name);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = rectTransform();
  // Bringing both anchors to one point removes any stretching, so the size delta set next is the
  // full size and not an addition to the parent's span.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta(sprite.size());
}

void Image::SpriteUv(float& s0, float& t0, float& s1, float& t1) const {
  s0 = t0 = 0.f;
  s1 = t1 = 1.f;
  const render::SpriteAtlas* atlas = render::Sprites::AtlasById(sprite.atlas);
  // A missing atlas or an empty page keeps the full 0 to 1 range, which also avoids dividing by a
  // zero page size.
  if (!atlas || atlas->page().empty()) return;
  const float w = static_cast<float>(atlas->page().width());
  const float h = static_cast<float>(atlas->page().height());
  s0 = sprite.rect.x / w;
  s1 = (sprite.rect.x + sprite.rect.width) / w;
  // Page rows run top-down; local v runs bottom-up.
  t0 = (sprite.rect.y + sprite.rect.height) / h;
  t1 = sprite.rect.y / h;
}

// A quad over the local fractions (u0,v0)-(u1,v1) with uvs (s0,t0)-(s1,t1).
void Image::QuadUv(render::RenderList& list, float u0, float v0, float u1, float v1, float s0, float t0,
                   float s1, float t1, Color c) {
  // Empty spans are dropped here, so callers may pass collapsed slices without checking them.
  if (u1 <= u0 || v1 <= v0) return;
  const Vec2 corners[4] = {Map(u0, v0), Map(u1, v0), Map(u1, v1), Map(u0, v1)};
  const Vec2 uvs[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
  list.AddQuad(sprite ? sprite.atlas : -1, corners, uvs, c, grayscale());
}

void Image::Populate(render::RenderList& list, float alpha) {
  const Color c = DrawColor(alpha);
  if (c.a <= 0.f) return;
  BeginMapping();
  float s0, t0, s1, t1;
  SpriteUv(s0, t0, s1, t1);

  // A sliced image without a sprite or without borders has nothing to slice and falls through to
  // the plain quad.
  if (type == Type::Sliced && sprite && !sprite.border.IsZero()) {
    PopulateSliced(list, c);
    return;
  }
  if (type == Type::Filled) {
    const float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    if (fillMethod == FillMethod::Radial360) {
      // A full turn covers the whole rectangle, so an amount of 1 goes on to the plain quad below.
      if (amount < 1.f) {
        PopulateRadial(list, c);
        return;
      }
    } else if (fillMethod == FillMethod::Horizontal) {
      const bool fromRight = fillOrigin == kOriginRight;
      // The same two fractions cut both the position and the uv, so the picture is revealed and
      // not squeezed: 0.25 from the right draws 0.75 to 1 of each.
      const float a = fromRight ? 1.f - amount : 0.f;
      const float b = fromRight ? 1.f : amount;
      QuadUv(list, a, 0.f, b, 1.f, s0 + (s1 - s0) * a, t0, s0 + (s1 - s0) * b, t1, c);
      return;
    } else {
      const bool fromTop = fillOrigin == kOriginTop;
      const float a = fromTop ? 1.f - amount : 0.f;
      const float b = fromTop ? 1.f : amount;
      QuadUv(list, 0.f, a, 1.f, b, s0, t0 + (t1 - t0) * a, s1, t0 + (t1 - t0) * b, c);
      return;
    }
  }
  float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
  if (preserveAspect && sprite && sprite.rect.width > 0 && sprite.rect.height > 0) {
    const Vec2 size = rectTransform()->size();
    if (size.x > 0.f && size.y > 0.f) {
      const float spriteAspect = static_cast<float>(sprite.rect.width) / sprite.rect.height;
      const float rectAspect = size.x / size.y;
      // A sprite wider than the rectangle keeps the full width and is centred vertically: 200 by
      // 100 in a square gives h = 0.5, so v runs from 0.25 to 0.75.
      if (spriteAspect > rectAspect) {
        const float h = rectAspect / spriteAspect;
        v0 = (1.f - h) * 0.5f;
        v1 = v0 + h;
      } else {
        const float w = spriteAspect / rectAspect;
        u0 = (1.f - w) * 0.5f;
        u1 = u0 + w;
      }
    }
  }
  QuadUv(list, u0, v0, u1, v1, s0, t0, s1, t1, c);
}

void Image::PopulateSliced(render::RenderList& list, Color c) {
  float s0, t0, s1, t1;
  SpriteUv(s0, t0, s1, t1);
  const Vec2 size = rectTransform()->size();
  if (size.x <= 0.f || size.y <= 0.f) return;
  const float ppu = pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f;
  const render::SpriteBorder& b = sprite.border;
  // Borders in local units, shrunk together when the rectangle is too small.
  float l = b.left / ppu, r = b.right / ppu, bo = b.bottom / ppu, to = b.top / ppu;
  // Borders of 30 and 30 in a width of 40 both become 20, which keeps their ratio and leaves the
  // middle column empty.
  if (l + r > size.x) {
    const float k = size.x / (l + r);
    l *= k;
    r *= k;
  }
  if (bo + to > size.y) {
    const float k = size.y / (bo + to);
    bo *= k;
    to *= k;
  }
  const float us[4] = {0.f, l / size.x, 1.f - r / size.x, 1.f};
  const float vs[4] = {0.f, bo / size.y, 1.f - to / size.y, 1.f};
  const float sw = static_cast<float>(sprite.rect.width);
  const float sh = static_cast<float>(sprite.rect.height);
  // The uv cuts use the sprite's own border pixels, not the scaled l and r, so shrinking changes
  // how thick a border is drawn but not which texels it shows.
  const float ss[4] = {s0, s0 + (s1 - s0) * (b.left / sw), s1 - (s1 - s0) * (b.right / sw), s1};
  const float ts[4] = {t0, t0 + (t1 - t0) * (b.bottom / sh), t1 - (t1 - t0) * (b.top / sh), t1};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      QuadUv(list, us[x], vs[y], us[x + 1], vs[y + 1], ss[x], ts[y], ss[x + 1], ts[y + 1], c);
    }
  }
}

void Image::PopulateRadial(render::RenderList& list, Color c) {
  float s0, t0, s1, t1;
  SpriteUv(s0, t0, s1, t1);
  static constexpr float kStartAngle[4] = {-90.f, 0.f, 90.f, 180.f};
  const float start = kStartAngle[std::clamp(fillOrigin, 0, 3)];
  // Clockwise sweeps are negative: from the top, a quarter turn runs from 90 down to 0 degrees and
  // fills the upper right.
  const float sweep = 360.f * std::clamp(fillAmount, 0.f, 1.f) * (fillClockwise ? -1.f : 1.f);
  // Sample every corner crossed and every 15 degrees: the fan is exact on the
  // rectangle's edges.
  std::vector<float> angles{start};
  const float step = sweep > 0.f ? 15.f : -15.f;
  for (float a = start + step; (sweep > 0.f) ? a < start + sweep : a > start + sweep; a += step)
    angles.push_back(a);
  // Starts lie between -90 and 180 and a sweep is at most 360 either way, so angles stay within
  // -450 to 540; these corners run from -495 to 585 and cover that.
  for (int k = -6; k <= 6; ++k) {
    const float corner = 45.f + 90.f * k;
    const bool inside =
        sweep > 0.f ? (corner > start && corner < start + sweep) : (corner < start && corner > start + sweep);
    if (inside) angles.push_back(corner);
  }
  angles.push_back(start + sweep);
  if (sweep > 0.f) {
    std::sort(angles.begin(), angles.end());
  } else {
    std::sort(angles.begin(), angles.end(), std::greater<>());
  }
  auto vertexAt = [&](float u, float v) {
    return render::Vertex{Map(u, v), {s0 + (s1 - s0) * u, t0 + (t1 - t0) * v}, c};
  };
  std::vector<render::Vertex> fan{vertexAt(0.5f, 0.5f)};
  for (float a : angles) {
    const float rad = a * kPi / 180.f;
    const float cx = std::cos(rad);
    const float cy = std::sin(rad);
    // Dividing by the larger component pushes the direction out to the square's edge: 45 degrees
    // reaches the corner (1, 1) and 0 degrees reaches (1, 0.5). It cannot be zero, as sine and
    // cosine never vanish together.
    const float m = std::max(std::abs(cx), std::abs(cy));
    fan.push_back(vertexAt(0.5f + 0.5f * cx / m, 0.5f + 0.5f * cy / m));
  }
  list.AddFan(sprite ? sprite.atlas : -1, fan, grayscale());
}

}  // namespace engine::ui
