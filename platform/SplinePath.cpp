/*
 * Builds a curve through editable anchors and answers point and length queries on it. Edits change
 * the anchors and set dirty_, and the next query rebuilds the curve once in Curve(). The curve
 * stays in local space, so moving the object needs no rebuild.
 */
#include "platform/SplinePath.h"

#include "platform/Log.h"
#include "platform/Transform.h"

namespace engine {

void SplinePath::AddAnchor(Vec2 localPosition) {
  anchors_.push_back({localPosition, {}, {}});
  dirty_ = true;
}

bool SplinePath::Valid(int index) const {
  if (index >= 0 && index < AnchorCount()) return true;
  Log::Warning("spline anchor {} is out of range (the spline has {})", index, AnchorCount());
  return false;
}

void SplinePath::SetAnchorPosition(int index, Vec2 localPosition) {
  if (!Valid(index)) return;
  anchors_[static_cast<std::size_t>(index)].position = localPosition;
  dirty_ = true;
}

void SplinePath::SetInTangent(int index, Vec2 offset) {
  if (!Valid(index)) return;
  Anchor& a = anchors_[static_cast<std::size_t>(index)];
  a.inTangent = offset;
  a.outTangent = -offset;
  dirty_ = true;
}

void SplinePath::SetOutTangent(int index, Vec2 offset) {
  // Changes one handle only; call it after SetInTangent, which overwrites both.
  if (!Valid(index)) return;
  anchors_[static_cast<std::size_t>(index)].outTangent = offset;
  dirty_ = true;
}

const TweenPath& SplinePath::Curve() const {
  if (dirty_) {
    std::vector<TweenPath::Segment> segments;
    // One anchor forms no pair, so a segment with four equal points stands in for the curve.
    if (anchors_.size() == 1) {
      const Vec2 p = anchors_[0].position;
      segments.push_back({p, p, p, p});
    }
    for (std::size_t i = 0; i + 1 < anchors_.size(); ++i) {
      const Anchor& a = anchors_[i];
      const Anchor& b = anchors_[i + 1];
      // Handles are offsets, so each is added to its own anchor to get a control point.
      segments.push_back({a.position, a.position + a.outTangent, b.position + b.inTangent, b.position});
    }
    curve_ = TweenPath(std::move(segments));
    dirty_ = false;
  }
  return curve_;
}

Vec2 SplinePath::LocalPoint(float fraction) const { return Curve().Evaluate(fraction); }

Vec2 SplinePath::WorldPoint(float fraction) const { return transform().TransformPoint(LocalPoint(fraction)); }

float SplinePath::LocalLength() const { return Curve().Length(); }

}  // namespace engine
