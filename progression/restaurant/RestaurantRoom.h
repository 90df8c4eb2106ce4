#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace mk::restaurant {

// The drawn restaurant: wall, floor, every piece of the active restaurant in
// its look, the host and the wandering customers, and the camera the room
// follows. Object paths: "Restaurant/Room/Furniture/<id>", ".../Host",
// ".../Customers/Customer<n>", "RoomCamera".
class RestaurantRoom {
 public:
  static constexpr int kCustomers = 6;
  // Where the camera rests: the whole left wall's furniture, the task bubbles on it included, in view.
  static constexpr engine::Vec2 kCameraHome{1.4f, -2.6f};
  static void Build();
};

// Keeps the room under the camera: the camera's world point sits at the
// centre of the screen.
class RoomView final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> camera;

 protected:
  void LateUpdate() override;
};

// A tap on the floor sends the host there; a sideways drag pans the room,
// within the width its furniture takes.
class FloorTap final : public engine::Component,
                       public engine::ui::IPointerClickHandler,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler {
 public:
  // The camera's sideways reach, in world units.
  static constexpr float kPanLeft = -1.4f, kPanRight = 4.8f;

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
};

// Poses a drawn character from its animator: a bob while walking, a breath
// while idle, a nod for a gesture, a wave for the greeting, a hop for the cheer.
class CharacterView final : public engine::Component {
 protected:
  void LateUpdate() override;
};

}  // namespace mk::restaurant
