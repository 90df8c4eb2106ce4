/*
 * Turns the screen's safe area into anchors, as fractions of the screen, and gives them to the
 * object's rectangle with zero size delta and position, so that it fills just that span of its
 * parent.
 */
#include "platform/ui/SafeArea.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace engine::ui {

void SafeArea::Refresh() {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  render::ScreenRect area = Screen::safeArea();
  Vec2 min{area.x / w, area.y / h};
  Vec2 max{(area.x + area.width) / w, (area.y + area.height) / h};
  if (!shouldMoveBottom) min.y = 0.f;
  if (min == Vec2{0.f, 0.f} && max == Vec2{1.f, 1.f} && w / h < 0.5625f) {
    // At 1080 x 2400 extra is 480, so 120 stays free at each end and the anchors run from 0.05 to
    // 0.95.
    const float extra = (w / 1080.f) * ((1080.f / w) * h - 1920.f);
    area = {0.f, extra / 4.f, w, h - extra / 2.f};
    min = {area.x / w, area.y / h};
    max = {(area.x + area.width) / w, (area.y + area.height) / h};
  }
  anchorMin_ = min;
  anchorMax_ = max;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  rt->SetAnchors(min, max);
  rt->SetSizeDelta({0.f, 0.f});
  rt->SetAnchoredPosition({0.f, 0.f});
}

}  // namespace engine::ui
