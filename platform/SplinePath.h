#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TweenPath.h"

namespace engine {

// A curve through anchors in the local space of its object, each with tangent
// handles (offsets from the anchor). Handles are mirrored unless both are set:
// setting the in-handle puts the out-handle opposite it. Tokens fly along it
// with Tween::FollowSpline.
class SplinePath : public Component {
 public:
  struct Anchor {
    Vec2 position;
    Vec2 inTangent;
    Vec2 outTangent;
  };

  int AnchorCount() const { return static_cast<int>(anchors_.size()); }
  void AddAnchor(Vec2 localPosition);
  void SetAnchorPosition(int index, Vec2 localPosition);
  // Mirrored: the out-handle becomes the opposite offset.
  void SetInTangent(int index, Vec2 offset);
  void SetOutTangent(int index, Vec2 offset);
  const Anchor& anchor(int index) const { return anchors_[static_cast<std::size_t>(index)]; }

  // The point at `fraction` of the length, in local and in world space.
  Vec2 LocalPoint(float fraction) const;
  Vec2 WorldPoint(float fraction) const;
  float LocalLength() const;

 private:
  bool Valid(int index) const;
  const TweenPath& Curve() const;

  std::vector<Anchor> anchors_;
  mutable TweenPath curve_;
  mutable bool dirty_ = true;
};

}  // namespace engine
