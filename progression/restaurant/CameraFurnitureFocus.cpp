/*
 * Turns a room object into a world point and glides the camera there at constant speed, replacing
 * any glide still running. The glide's seconds go back to the caller, which can time its own steps
 * by them.
 */
#include "progression/restaurant/CameraFurnitureFocus.h"

#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "progression/restaurant/Motion.h"

namespace mk::restaurant {

engine::Vec2 CameraFurnitureFocus::position() const { return transform().localPosition(); }

engine::Vec2 CameraFurnitureFocus::WorldOf(engine::GameObject* roomObject) {
  if (!roomObject) return {};
  // Room objects sit under the room root; their place in it is their world point.
  engine::Vec2 at = roomObject->transform().localPosition();
  // The offsets of the parents are added up to the object named "Room", whose own place does not
  // count. Pixels (300, 100) under a parent at (50, 0) add up to (350, 100) before the division.
  for (auto* parent = roomObject->parent(); parent && parent->name() != "Room"; parent = parent->parent())
    at = at + parent->transform().localPosition();
  return at / kPixelsPerUnit;
}

float CameraFurnitureFocus::Focus(engine::GameObject* target) { return FocusPosition(WorldOf(target)); }

float CameraFurnitureFocus::FocusPosition(engine::Vec2 targetPos) {
  // A new glide replaces one still running.
  engine::Tween::KillTarget(gameObject());
  engine::Tween::MoveLocal(transform(), targetPos, GlideDuration(position(), targetPos, speed))
      .SetEase(engine::Ease::Linear)
      .SetTarget(gameObject());
  return GlideDuration(position(), targetPos, speed);
}

CameraFurnitureFocus* CameraFurnitureFocus::Current() {
  return engine::SceneManager::FindObjectOfType<CameraFurnitureFocus>();
}

}  // namespace mk::restaurant
