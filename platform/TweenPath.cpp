/*
 * Turns points into cubic Bezier segments and finds positions on them by distance travelled. The
 * constructor samples each segment and stores the running length; Evaluate searches that table for
 * the wanted length and converts the hit back to a segment and its parameter.
 */
#include "platform/TweenPath.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(std::vector<Segment> segments) : segments_(std::move(segments)) {
  // Entry s * 24 + i holds the length up to t = i / 24 on segment s; the extra entry is the
  // leading 0.
  cumulative_.reserve(segments_.size() * kSamplesPerSegment + 1);
  cumulative_.push_back(0.f);
  Vec2 previous = segments_.empty() ? Vec2{} : segments_.front().p0;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
      const Vec2 p = PointAt(s, static_cast<float>(i) / kSamplesPerSegment);
      length_ += Vec2::Distance(previous, p);
      cumulative_.push_back(length_);
      previous = p;
    }
  }
}

TweenPath TweenPath::Through(const std::vector<Vec2>& points, PathType type) {
  std::vector<Segment> segments;
  // A single point becomes a segment of zero length, so Evaluate still returns that point.
  if (points.size() == 1) segments.push_back({points[0], points[0], points[0], points[0]});
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i];
    const Vec2 b = points[i + 1];
    if (type == PathType::Linear) {
      segments.push_back({a, Vec2::Lerp(a, b, 1.f / 3.f), Vec2::Lerp(a, b, 2.f / 3.f), b});
      continue;
    }
    // Catmull-Rom with the end points repeated, written as Bezier handles.
    const Vec2 before = i == 0 ? a : points[i - 1];
    const Vec2 after = i + 2 < points.size() ? points[i + 2] : b;
    // For points 0, 6, 12 the handles beside 6 come out at 4 and 8, in line with it, so the curve
    // has no corner there.
    segments.push_back({a, a + (b - before) / 6.f, b - (after - a) / 6.f, b});
  }
  return TweenPath(std::move(segments));
}

Vec2 TweenPath::PointAt(std::size_t segment, float t) const {
  const Segment& s = segments_[segment];
  const float u = 1.f - t;
  return s.p0 * (u * u * u) + s.p1 * (3.f * u * u * t) + s.p2 * (3.f * u * t * t) + s.p3 * (t * t * t);
}

Vec2 TweenPath::Evaluate(float fraction) const {
  if (segments_.empty()) return {};
  fraction = std::clamp(fraction, 0.f, 1.f);
  if (fraction >= 1.f) return segments_.back().p3;
  if (length_ <= 0.f) return segments_.front().p0;
  const float wanted = fraction * length_;
  // The first sample at or beyond the wanted length, then a straight step back within it.
  const auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), wanted);
  const std::size_t sample = static_cast<std::size_t>(it - cumulative_.begin());
  const float before = cumulative_[sample - 1];
  const float span = *it - before;
  const float within = span > 0.f ? (wanted - before) / span : 0.f;
  const std::size_t segment = (sample - 1) / kSamplesPerSegment;
  const int step = static_cast<int>((sample - 1) % kSamplesPerSegment);
  // Sample 30 gives segment 1 and step 5; halfway within it, t = 5.5 / 24.
  const float t = (static_cast<float>(step) + within) / kSamplesPerSegment;
  return PointAt(segment, t);
}

}  // namespace engine
