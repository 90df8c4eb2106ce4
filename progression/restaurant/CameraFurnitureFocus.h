#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mk::restaurant {

// The restaurant's camera: its object's local position is the point of the
// room (world units) at the centre of the screen. The room view follows it.
class CameraFurnitureFocus final : public engine::Component {
 public:
  float speed = 1.f;  // world units per second

  // Glides to the target's world point; returns the glide's seconds.
  float Focus(engine::GameObject* target);
  float FocusPosition(engine::Vec2 targetPos);
  engine::Vec2 position() const;

  // The world point of a room object (its pixel place in the room / kPixelsPerUnit).
  static engine::Vec2 WorldOf(engine::GameObject* roomObject);
  static CameraFurnitureFocus* Current();
};

}  // namespace mk::restaurant
