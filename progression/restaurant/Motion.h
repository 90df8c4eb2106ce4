#pragma once

#include <optional>

#include "platform/Math.h"

namespace mk::restaurant {

// Room positions are interface pixels of the room; the camera, the walkers and
// the host work in world units of kPixelsPerUnit pixels.
constexpr float kPixelsPerUnit = 100.f;

// Signed angle in degrees (-180..180) from `velocity` to the world's right axis.
float SignedAngleToRight(engine::Vec2 velocity);

// Facing from the walking direction: mirrored (facing left) beyond +-91
// degrees, unmirrored inside +-89, unchanged in the bands between and at
// exactly 180. Returns the "Angle" parameter to set, or nothing to leave it.
// Speeds at or below 0.01 do not turn: 0 gives "Angle" 0.1, a crawl keeps it.
std::optional<float> UpdateFacing(engine::Vec2 velocity, bool& targetFlip);

// The camera glide: distance / speed, capped at one second.
float GlideDuration(engine::Vec2 from, engine::Vec2 to, float speed);

}  // namespace mk::restaurant
