#include "ui/hub/SideColumn.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

namespace mk {

namespace {

// The side panels' content is centred 150 from its edge of the 1080 x 1920
// screen, at 55 % of its height. The left column runs from under the top bar;
// the right one starts under the missions button at the top right. Both end
// over the bottom row (which a banner lifts by 110).
constexpr float kPanelCentreY = 1056.f;
constexpr float kColumnX = 20.f;  // slot centre from the panel centre, towards the screen's middle
constexpr float kLeftTop = 1620.f, kRightTop = 1250.f, kBottom = 380.f;
constexpr float kPitch = 172.f;  // a slot's height; a button is scaled to fit inside it with a gap
constexpr float kFit = 150.f;

float TopOf(SideColumn::Side side) { return side == SideColumn::Left ? kLeftTop : kRightTop; }

// Puts the rectangle's centre `at` from its parent's centre (only what differs, to spare relayouts).
void Centre(engine::ui::RectTransform& rect, engine::Vec2 at) {
  constexpr engine::Vec2 kCentre{0.5f, 0.5f};
  if (rect.anchorMin() != kCentre || rect.anchorMax() != kCentre) rect.SetAnchors(kCentre, kCentre);
  if (rect.pivot() != kCentre) rect.SetPivot(kCentre);
  if (rect.anchoredPosition() != at) rect.SetAnchoredPosition(at);
}

}  // namespace

int SideColumn::SlotCount(Side side) { return static_cast<int>((TopOf(side) - kBottom) / kPitch) + 1; }

engine::Vec2 SideColumn::SlotCentre(Side side, int slot) {
  // A column that runs out of slots goes on in a second lane beside it.
  const int count = SlotCount(side);
  const int lane = slot / count, row = slot % count;
  const float inward = kColumnX + kPitch * static_cast<float>(lane);
  const float y = TopOf(side) - kPitch * static_cast<float>(row) - kPanelCentreY;
  return {side == Left ? inward : -inward, y};
}

void SideColumn::LateUpdate() {
  engine::GameObject* content = gameObject();
  int slot = 0;
  for (int i = 0; i < content->ChildCount(); ++i) {
    engine::GameObject* child = content->Child(i);
    // A live button: an active child holding an active button.
    auto* button = child->activeSelf() ? child->GetComponentInChildren<engine::ui::Button>() : nullptr;
    if (!button) continue;
    auto* rect = child->GetComponent<engine::ui::RectTransform>();
    auto* face = button->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect && !face) continue;
    const engine::Vec2 size = face ? face->sizeDelta() : rect->sizeDelta();
    const float scale = std::min(1.f, kFit / std::max({size.x, size.y, 1.f}));
    const engine::Vec2 at = SlotCentre(side, slot++);
    // A plain holder (an offer icon) stays at the column's centre and its button takes the slot;
    // a button inside a rectangle holder stands at the holder's centre, so the holder's slot is the button's.
    engine::GameObject* scaled = rect ? child : face->gameObject();
    if (!rect) {
      Centre(*face, at);
    } else {
      if (face && face != rect) Centre(*face, {});
      Centre(*rect, at);
    }
    const engine::Vec2 current = scaled->transform().localScale();
    if (current.x != scale || current.y != scale) scaled->transform().SetLocalScale({scale, scale});
  }
}

}  // namespace mk
