#pragma once

#include <vector>

#include "platform/Math.h"

namespace engine {

enum class PathType {
  Linear,      // straight lines between the points
  CatmullRom,  // a smooth curve through every point
};

// A curve made of cubic Bezier segments, followed at constant speed: Evaluate
// takes the fraction of the curve's length, not of its parameter, so a token
// on a bent path does not speed up where the handles are long.
class TweenPath {
 public:
  struct Segment {
    Vec2 p0, p1, p2, p3;  // start, its handle, the end's handle, end
  };

  TweenPath() = default;
  explicit TweenPath(std::vector<Segment> segments);

  static TweenPath Through(const std::vector<Vec2>& points, PathType type);

  // The point at `fraction` (0..1, clamped) of the length; the first point of
  // an empty path is the origin.
  Vec2 Evaluate(float fraction) const;
  float Length() const { return length_; }
  bool empty() const { return segments_.empty(); }
  const std::vector<Segment>& segments() const { return segments_; }

 private:
  static constexpr int kSamplesPerSegment = 24;

  Vec2 PointAt(std::size_t segment, float t) const;

  std::vector<Segment> segments_;
  std::vector<float> cumulative_;  // length at each sample, kSamplesPerSegment per segment
  float length_ = 0.f;
};

}  // namespace engine
