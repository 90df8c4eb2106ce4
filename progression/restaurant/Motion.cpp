#include "progression/restaurant/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mk::restaurant {

float SignedAngleToRight(engine::Vec2 velocity) {
  // Measured from the velocity to the right axis about the depth axis.
  return -std::atan2(velocity.y, velocity.x) * 180.f / std::numbers::pi_v<float>;
}

std::optional<float> UpdateFacing(engine::Vec2 velocity, bool& targetFlip) {
  const float speed = std::hypot(velocity.x, velocity.y);
  if (speed == 0.f) return 0.1f;
  if (speed <= 0.01f) return std::nullopt;
  float angle = SignedAngleToRight(velocity);
  // atan2 gives -180 for a leftward vector with a negative zero; both ends are the same direction.
  if (angle == -180.f) angle = 180.f;
  if ((angle > 91.f && angle < 180.f) || (angle < -91.f && angle > -180.f)) targetFlip = true;
  if (angle > -89.f && angle < 89.f) targetFlip = false;
  return angle / 180.f;
}

float GlideDuration(engine::Vec2 from, engine::Vec2 to, float speed) {
  const float distance = std::hypot(to.x - from.x, to.y - from.y);
  if (speed <= 0.f) return 1.f;
  return std::min(distance / speed, 1.f);
}

}  // namespace mk::restaurant
