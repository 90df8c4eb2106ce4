#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace mk::restaurant {

// The walkable floor of the room, in world units.
struct WalkableArea {
  engine::Vec2 min{-4.6f, -8.2f};
  engine::Vec2 max{4.6f, -1.4f};
  // The nearest walkable point: inside the floor, on a 0.25-unit grid.
  engine::Vec2 Nearest(engine::Vec2 at) const;
};

// A straight-line agent over the walkable floor: walks its object toward the
// target's point at `speed`, stops there, and reports its velocity. The
// floor is open (furniture stands by the walls), so no path search is needed.
class WalkAgent final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // the destination marker
  bool canMove = false;
  float speed = 1.4f;
  WalkableArea area;

  engine::Vec2 velocity() const { return velocity_; }
  engine::Vec2 position() const;  // world units
  void SetPosition(engine::Vec2 world);

 protected:
  void Update() override;

 private:
  engine::Vec2 velocity_{};
};

}  // namespace mk::restaurant
