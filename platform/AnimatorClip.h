#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace engine {

class GameObject;

// A value at a time of a clip; `ease` shapes the way to the next key.
template <class T>
struct Keyframe {
  float time = 0.f;
  T value{};
  Ease ease = Ease::Linear;
};

// The motion of an animator state: channels of keyframes, each driving one
// property of the animator's object or of a descendant named by a path
// ("" the object itself, "Panel/Title" a descendant). A clip is sampled at a
// time; a channel whose object is missing is skipped.
class AnimatorClip {
 public:
  AnimatorClip() = default;
  explicit AnimatorClip(float length, bool loop = false)
      : length_(length > 0.f ? length : 0.f), loop_(loop) {}

  float length() const { return length_; }
  bool loop() const { return loop_; }

  AnimatorClip& LocalScale(std::string path, std::vector<Keyframe<Vec2>> keys);
  AnimatorClip& LocalPosition(std::string path, std::vector<Keyframe<Vec2>> keys);
  AnimatorClip& LocalRotation(std::string path, std::vector<Keyframe<float>> keys);
  // Any property with a setter: float, int, Vec2 or Color keys.
  template <class T>
  AnimatorClip& Channel(std::string path, std::vector<Keyframe<T>> keys,
                        std::function<void(GameObject&, T)> apply);

  // Poses `root` at `time` seconds (wrapped for a looping clip, held at the end otherwise).
  void Sample(GameObject& root, float time) const;

  // Stand-in looks for the common interface states.
  static AnimatorClip Appear();     // scale 0 → 1 in 0.35 s, out-back
  static AnimatorClip Disappear();  // scale 1 → 0 in 0.3 s, in-back
  static AnimatorClip NotiOn();     // scale 0 → 1 in 0.3 s, out-back
  static AnimatorClip NotiOff();    // scale 1 → 0 in 0.3 s, in-quad

  template <class T>
  static T ValueAt(const std::vector<Keyframe<T>>& keys, float time);

 private:
  struct Track {
    std::string path;
    std::function<void(GameObject&, float)> sample;
  };
  void AddTrack(std::string path, std::function<void(GameObject&, float)> sample);

  float length_ = 0.f;
  bool loop_ = false;
  std::vector<Track> tracks_;
};

template <class T>
T AnimatorClip::ValueAt(const std::vector<Keyframe<T>>& keys, float time) {
  if (keys.empty()) return T{};
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const Keyframe<T>& a = keys[i];
    const Keyframe<T>& b = keys[i + 1];
    if (time < b.time) {
      const float span = b.time - a.time;
      const float t = span > 0.f ? (time - a.time) / span : 1.f;
      return detail::TweenLerp(a.value, b.value, Evaluate(a.ease, t));
    }
  }
  return keys.back().value;
}

template <class T>
AnimatorClip& AnimatorClip::Channel(std::string path, std::vector<Keyframe<T>> keys,
                                    std::function<void(GameObject&, T)> apply) {
  AddTrack(std::move(path), [keys = std::move(keys), apply = std::move(apply)](GameObject& go, float time) {
    apply(go, ValueAt(keys, time));
  });
  return *this;
}

}  // namespace engine
