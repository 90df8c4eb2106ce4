/*
 * Gives drawable components lazy access to their rectangle, adding a RectTransform when the object
 * has none, and caches its corners for drawing.
 */
#include "platform/ui/Graphic.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

const Material* Material::Gray() {
  static const Material gray{"Gray", true};
  return &gray;
}

void Graphic::Awake() { rectTransform(); }

RectTransform* Graphic::rectTransform() {
  // Looked up once and then cached, so the RectTransform must not be replaced during this
  // graphic's life.
  if (!rect_) {
    rect_ = GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject()->AddComponent<RectTransform>();
  }
  return rect_;
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::HitTest(Vec2 screen) { return rectTransform()->ContainsScreenPoint(screen); }

void Graphic::BeginMapping() { rectTransform()->GetWorldCorners(corners_); }

}  // namespace engine::ui
