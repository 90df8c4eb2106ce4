/*
 * Moves the content by its anchored position and measures everything in the viewport's local
 * units. A drag places the content from where it and the pointer started; LateUpdate moves it
 * while no drag is on, by a snap glide, the pull of an edge or leftover velocity. Both ask Offset
 * how far out of bounds the content is or would be, and both go through MoveContent, which reports
 * the change. LateUpdate also measures the velocity during a drag, which is what carries on after
 * the release.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Resistance of the elastic edge: the further out, the less it follows.
float RubberDelta(float overStretch, float viewSize) {
  // A view without size would divide by zero below.
  if (viewSize <= 0.f) return 0.f;
  // In a view of 500, an overstretch of 100 gives about 49.5. The result keeps the sign and stays
  // below the view's size however far the pull goes.
  return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
         (overStretch < 0.f ? -1.f : 1.f);
}

struct Bounds {
  Vec2 min, max;
};

}  // namespace

RectTransform* ScrollRect::View() {
  if (viewport) return viewport;
  return GetComponent<RectTransform>();
}

Vec2 ScrollRect::ViewportLocal(Vec2 screen) {
  RectTransform* v = View();
  return v ? v->ScreenToLocal(screen) : screen;
}

Vec2 ScrollRect::Offset(Vec2 extraMove) {
  RectTransform* v = View();
  if (!content || !v) return {};
  const Rect view = v->rect();
  Vec2 corners[4];
  // All four corners are converted, since content that is turned relative to the view can have its
  // extremes at any of them.
  content->GetWorldCorners(corners);
  Bounds c{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vec2& w : corners) {
    const Vec2 p = v->ScreenToLocal(w);
    c.min = {std::min(c.min.x, p.x), std::min(c.min.y, p.y)};
    c.max = {std::max(c.max.x, p.x), std::max(c.max.y, p.y)};
  }
  // Shifting the bounds first lets a caller test a move before making it.
  c.min += extraMove;
  c.max += extraMove;
  Vec2 offset{};
  auto axis = [](float vMin, float vMax, float cMin, float cMax, bool topAligned) {
    if (cMax - cMin < vMax - vMin) {
      // Smaller than the view: rests at the start (left, or top).
      return topAligned ? vMax - cMax : vMin - cMin;
    }
    // Content at least as large as the view must cover it: a gap at the low side is closed first,
    // then one at the high side. With a view of 0 to 500 and content from 20 to 1020, the answer
    // is -20.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.f;
  };
  if (horizontal) offset.x = axis(view.x, view.x + view.width, c.min.x, c.max.x, false);
  if (vertical) offset.y = axis(view.y, view.y + view.height, c.min.y, c.max.y, true);
  return offset;
}

void ScrollRect::MoveContent(Vec2 delta) {
  // A zero move returns early, so listeners hear nothing from a list at rest.
  if (!content || (delta.x == 0.f && delta.y == 0.f)) return;
  content->SetAnchoredPosition(content->anchoredPosition() + delta);
  onValueChanged.Invoke(normalizedPosition());
}

// Only the coasting stops here; a snap glide runs on until a drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  snapping_ = false;
  // From the press, so the content stays under the finger from the first move.
  pointerStart_ = ViewportLocal(e.pressPosition);
  contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  const Vec2 pointer = ViewportLocal(e.position);
  // Worked out from the start of the drag, not from the last event, so the resistance applied
  // below doesn't build up from one event to the next.
  Vec2 target = contentStart_ + (pointer - pointerStart_);
  if (!horizontal) target.x = contentStart_.x;
  if (!vertical) target.y = contentStart_.y;
  Vec2 move = target - content->anchoredPosition();
  const Vec2 offset = Offset(move);
  if (movementType == MovementType::Clamped) {
    move += offset;
  } else if (movementType == MovementType::Elastic) {
    const Rect view = View()->rect();
    // Takes back the whole overshoot and returns the resisted part. Pulled 100 past the left edge
    // of a view of 500, offset is -100 and the move changes by about -50.5, leaving the content
    // 49.5 out.
    if (offset.x != 0.f) move.x += offset.x - RubberDelta(offset.x, view.width);
    if (offset.y != 0.f) move.y += offset.y - RubberDelta(offset.y, view.height);
  }
  MoveContent(move);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  // With no active child to snap to, SnapTo gets null and does nothing.
  if (snapToChildren) SnapTo(NearestChild());
}

Vec2 ScrollRect::ChildCentreInView(RectTransform* child) {
  RectTransform* v = View();
  return v->ScreenToLocal(child->WorldCenter());
}

RectTransform* ScrollRect::NearestChild() {
  RectTransform* v = View();
  if (!content || !v) return nullptr;
  const Vec2 centre = v->rect().center();
  RectTransform* best = nullptr;
  float bestDistance = 0.f;
  GameObject* go = content->gameObject();
  for (int i = 0; i < go->ChildCount(); ++i) {
    GameObject* c = go->Child(i);
    auto* rt = c->activeSelf() ? c->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    Vec2 d = ChildCentreInView(rt) - centre;
    // Distance along an axis that doesn't scroll can't be closed, so it has no say in the choice.
    if (!horizontal) d.x = 0.f;
    if (!vertical) d.y = 0.f;
    const float distance = d.Length();
    if (!best || distance < bestDistance) {
      best = rt;
      bestDistance = distance;
    }
  }
  return best;
}

void ScrollRect::SnapTo(RectTransform* child) {
  if (!child || !content) return;
  // Measured once; LateUpdate then uses up this shift without looking at the child again.
  Vec2 shift = View()->rect().center() - ChildCentreInView(child);
  if (!horizontal) shift.x = 0.f;
  if (!vertical) shift.y = 0.f;
  snapShift_ = shift;
  snapping_ = true;
  velocity_ = {};
}

void ScrollRect::StopMovement() {
  velocity_ = {};
  snapping_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  // Without elapsed time there is nothing to move, and the velocity below would divide by zero.
  if (dt <= 0.f) return;
  if (snapping_ && !dragging_) {
    // At speed 10 and a frame of 0.02 s, k is 0.2: a shift of 100 moves 20, then 16, and so on.
    // The cap keeps a long frame from overshooting.
    const float k = std::min(1.f, snapSpeed * dt);
    Vec2 step = snapShift_ * k;
    // The shrinking steps would never quite arrive, so the last half unit is covered at once.
    if (snapShift_.Length() < 0.5f) {
      step = snapShift_;
      snapping_ = false;
    }
    snapShift_ -= step;
    MoveContent(step);
  } else if (!dragging_) {
    const Vec2 offset = Offset({});
    Vec2 move{};
    for (int axis = 0; axis < 2; ++axis) {
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      const float o = axis == 0 ? offset.x : offset.y;
      float& m = axis == 0 ? move.x : move.y;
      if (movementType == MovementType::Elastic && o != 0.f) {
        // With elasticity 0.1 and a frame of 0.02 s, a fifth of the overshoot is closed; the floor
        // avoids dividing by zero.
        m = o * std::min(1.f, dt / std::max(elasticity, 1e-3f));
        v = 0.f;
      } else if (inertia) {
        // A power of the frame time makes the slowdown over a second the same at any frame rate.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < 1.f) v = 0.f;
        m = v * dt;
      } else {
        v = 0.f;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Tests the position after the move, so the content lands on the edge instead of crossing
      // it.
      move += Offset(move);
    }
    MoveContent(move);
  }

  if (dragging_ && inertia && havePrevious_) {
    // Taken from the content, not the pointer, so it includes the resistance at an edge. Blending
    // over frames evens out jumps.
    const Vec2 measured = (content->anchoredPosition() - previousContent_) / dt;
    velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.f, dt * 10.f));
  }
  // Recorded outside drags too, so the first frame of a drag has a position to measure from.
  previousContent_ = content->anchoredPosition();
  havePrevious_ = true;
}

Vec2 ScrollRect::normalizedPosition() {
  RectTransform* v = View();
  if (!content || !v) return {};
  const Rect view = v->rect();
  Vec2 corners[4];
  content->GetWorldCorners(corners);
  const Vec2 lo = v->ScreenToLocal(corners[0]);
  const Vec2 hi = v->ScreenToLocal(corners[2]);
  auto axis = [](float vMin, float vMax, float cMin, float cMax) {
    const float range = (cMax - cMin) - (vMax - vMin);
    // A view of 0 to 500 over content from -250 to 750 has a range of 500 and gives 0.5. Content
    // that fits gives 0.
    return range <= 0.f ? 0.f : (vMin - cMin) / range;
  };
  return {axis(view.x, view.x + view.width, lo.x, hi.x), axis(view.y, view.y + view.height, lo.y, hi.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform* v = View();
  if (!content || !v) return;
  const Rect view = v->rect();
  Vec2 corners[4];
  content->GetWorldCorners(corners);
  const Vec2 lo = v->ScreenToLocal(corners[0]);
  const Vec2 hi = v->ScreenToLocal(corners[2]);
  Vec2 move{};
  const float rangeX = (hi.x - lo.x) - view.width;
  const float rangeY = (hi.y - lo.y) - view.height;
  // The inverse of normalizedPosition: finds where the low edge belongs and moves it there. An
  // axis without range stays put.
  if (rangeX > 0.f) move.x = (view.x - p.x * rangeX) - lo.x;
  if (rangeY > 0.f) move.y = (view.y - p.y * rangeY) - lo.y;
  velocity_ = {};
  MoveContent(move);
}

}  // namespace engine::ui
