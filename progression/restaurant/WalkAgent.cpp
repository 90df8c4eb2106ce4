/*
 * Moves an object straight toward its target, one step per frame. Transforms hold pixels while all
 * the arithmetic is in world units, so positions are converted by kPixelsPerUnit both ways.
 */
#include "progression/restaurant/WalkAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "progression/restaurant/Motion.h"

namespace mk::restaurant {

// Clamping follows snapping because the edges are off the grid: 4.7 snaps to 4.75, then clamps to
// 4.6.
engine::Vec2 WalkableArea::Nearest(engine::Vec2 at) const {
  auto snap = [](float v) { return std::round(v * 4.f) / 4.f; };
  return {std::clamp(snap(at.x), min.x, max.x), std::clamp(snap(at.y), min.y, max.y)};
}

engine::Vec2 WalkAgent::position() const { return transform().localPosition() / kPixelsPerUnit; }

void WalkAgent::SetPosition(engine::Vec2 world) { transform().SetLocalPosition(world * kPixelsPerUnit); }

void WalkAgent::Update() {
  // Cleared first, so every early return reports standing still.
  velocity_ = {};
  const float dt = engine::Time::deltaTime();
  if (!canMove || !target || dt <= 0.f) return;
  const engine::Vec2 goal = area.Nearest(target->transform().localPosition() / kPixelsPerUnit);
  const engine::Vec2 to = goal - position();
  const float distance = std::hypot(to.x, to.y);
  if (distance < 1e-4f) return;
  // Capped at the remaining distance, so the agent lands on the goal and does not overshoot.
  const float step = std::min(speed * dt, distance);
  velocity_ = to / distance * (step / dt);
  SetPosition(position() + to / distance * step);
}

}  // namespace mk::restaurant
