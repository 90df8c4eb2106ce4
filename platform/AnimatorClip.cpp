/*
 * A clip is a list of tracks, each pairing an object path with a function that applies one
 * property at a given time. The Local methods pass a transform setter to Channel, which binds it
 * to the keys. Sample settles the time once and runs the tracks in the order added, so the later
 * of two tracks on one property wins.
 */
#include "platform/AnimatorClip.h"

#include <cmath>

#include "platform/GameObject.h"

namespace engine {
namespace {

// Float frame steps add up a hair short of round numbers; this close to the end is the end.
constexpr float kEndEpsilon = 1e-6f;

}  // namespace

void AnimatorClip::AddTrack(std::string path, std::function<void(GameObject&, float)> sample) {
  tracks_.push_back({std::move(path), std::move(sample)});
}

AnimatorClip& AnimatorClip::LocalScale(std::string path, std::vector<Keyframe<Vec2>> keys) {
  return Channel<Vec2>(std::move(path), std::move(keys),
                       [](GameObject& go, Vec2 v) { go.transform().SetLocalScale(v); });
}

AnimatorClip& AnimatorClip::LocalPosition(std::string path, std::vector<Keyframe<Vec2>> keys) {
  return Channel<Vec2>(std::move(path), std::move(keys),
                       [](GameObject& go, Vec2 v) { go.transform().SetLocalPosition(v); });
}

AnimatorClip& AnimatorClip::LocalRotation(std::string path, std::vector<Keyframe<float>> keys) {
  return Channel<float>(std::move(path), std::move(keys),
                        [](GameObject& go, float d) { go.transform().SetLocalRotation(d); });
}

void AnimatorClip::Sample(GameObject& root, float time) const {
  float t = time < 0.f ? 0.f : time;
  if (loop_ && length_ > 0.f) {
    // Time 5 in a 2 s loop samples at 1. A loop of zero length takes the other branch, as fmod by
    // zero gives NaN.
    t = std::fmod(t, length_);
  } else if (t > length_ - kEndEpsilon) {
    t = length_;
  }
  for (const Track& track : tracks_) {
    // Looked up on every sample, so a descendant added later is picked up.
    GameObject* go = track.path.empty() ? &root : root.FindChild(track.path);
    if (go) track.sample(*go, t);
  }
}

AnimatorClip AnimatorClip::Appear() {
  AnimatorClip clip(0.35f);
  // The last key sits at the clip's length, so the held pose is exactly scale 1.
  clip.LocalScale("", {{0.f, {0, 0}, Ease::OutBack}, {0.35f, {1, 1}}});
  return clip;
}

AnimatorClip AnimatorClip::Disappear() {
  AnimatorClip clip(0.3f);
  clip.LocalScale("", {{0.f, {1, 1}, Ease::InBack}, {0.3f, {0, 0}}});
  return clip;
}

AnimatorClip AnimatorClip::NotiOn() {
  AnimatorClip clip(0.3f);
  clip.LocalScale("", {{0.f, {0, 0}, Ease::OutBack}, {0.3f, {1, 1}}});
  return clip;
}

AnimatorClip AnimatorClip::NotiOff() {
  AnimatorClip clip(0.3f);
  clip.LocalScale("", {{0.f, {1, 1}, Ease::InQuad}, {0.3f, {0, 0}}});
  return clip;
}

}  // namespace engine
