/*
 * Combines local scale, rotation and position with those of the parents to get world values, and
 * back again. Points climb the parent chain by recursion; the inverse starts at the root. A
 * process-wide list collects watched objects that moved until TakeMoved empties it.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace engine {
namespace {

std::vector<Ref<GameObject>>& Moved() {
  static std::vector<Ref<GameObject>> moved;
  return moved;
}

Vec2 Rotate(Vec2 p, float degrees) {
  if (degrees == 0.f) return p;
  const float r = degrees * kPi / 180.f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

Vec2 Transform::TransformPoint(Vec2 local) const {
  // Scale, rotate, then translate: (1, 0) with scale 2, rotation 90 and position (3, 0) becomes
  // (3, 2).
  Vec2 q = Rotate(local.Scaled(localScale_), localRotation_) + localPosition_;
  if (GameObject* parent = owner_->parent()) return parent->transform().TransformPoint(q);
  return q;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  if (GameObject* parent = owner_->parent()) world = parent->transform().InverseTransformPoint(world);
  Vec2 q = Rotate(world - localPosition_, -localRotation_);
  // A zero scale cannot be undone, so that axis gives 0.
  return {localScale_.x != 0.f ? q.x / localScale_.x : 0.f, localScale_.y != 0.f ? q.y / localScale_.y : 0.f};
}

Vec2 Transform::position() const {
  // The local position is already in the parent's space, so this object's own scale and rotation
  // play no part.
  if (GameObject* parent = owner_->parent()) return parent->transform().TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(Vec2 world) {
  if (GameObject* parent = owner_->parent()) {
    SetLocalPosition(parent->transform().InverseTransformPoint(world));
  } else {
    SetLocalPosition(world);
  }
}

void Transform::NoteMoved() {
  // Keeps an object in the list once, however often it moves between two calls of TakeMoved.
  if (noted_) return;
  noted_ = true;
  Moved().emplace_back(owner_);
}

void Transform::TakeMoved(std::vector<GameObject*>& out) {
  out.clear();
  for (const Ref<GameObject>& ref : Moved()) {
    if (GameObject* go = ref.Get()) {
      // Cleared so that the next move is noted again.
      go->transform().noted_ = false;
      out.push_back(go);
    }
  }
  Moved().clear();
}

float Transform::rotation() const {
  float r = localRotation_;
  for (GameObject* p = owner_->parent(); p; p = p->parent()) r += p->transform().localRotation();
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  float parentRotation = 0.f;
  for (GameObject* p = owner_->parent(); p; p = p->parent()) parentRotation += p->transform().localRotation();
  localRotation_ = worldDegrees - parentRotation;
}

Vec2 Transform::lossyScale() const {
  Vec2 s = localScale_;
  for (GameObject* p = owner_->parent(); p; p = p->parent()) s = s.Scaled(p->transform().localScale());
  return s;
}

}  // namespace engine
