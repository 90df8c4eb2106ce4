#pragma once

#include <vector>

#include "platform/Math.h"

namespace engine {

class GameObject;

// Position, rotation (degrees, counter-clockwise) and scale of a scene object
// relative to its parent; world values follow the parent chain.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) {
    if (watched_ && p != localPosition_) NoteMoved();
    localPosition_ = p;
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }

  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 lossyScale() const;

  // Maps a point between this object's local space and world space.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  GameObject* gameObject() const { return owner_; }

  // From now on a move of this transform is noted, for the layout to place
  // the rectangle where it was moved to without going over every other one.
  void WatchMoves() { watched_ = true; }
  // The live objects whose watched transform moved since the last call.
  static void TakeMoved(std::vector<GameObject*>& out);

 private:
  void NoteMoved();

  GameObject* owner_;
  bool watched_ = false;
  bool noted_ = false;
  Vec2 localPosition_{};
  float localRotation_ = 0.f;
  Vec2 localScale_{1.f, 1.f};
};

}  // namespace engine
