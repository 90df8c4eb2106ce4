#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

// One animation playing or queued on a track.
struct SkeletonTrackEntry {
  std::string animation;
  int trackIndex = 0;
  bool loop = false;
  float timeScale = 1.f;
  // For a queued entry: seconds of the previous entry's play after which it starts.
  float delay = 0.f;
  float trackTime = 0.f;  // seconds played, times the entry's time scale
  float duration = 0.f;   // of one pass of the animation
  int completions = 0;    // passes finished
};

// Stand-in for a 2D skeletal animation: named animations play on numbered
// tracks, looping or once, and can be queued behind each other. It raises
// start, complete (each finished pass) and end (replaced or cleared) events.
// It draws nothing; its pose is a small procedural bob, sway and squash that
// a renderer can apply to the object's picture. An animation lasts the time
// set for it, or kDefaultDuration.
class SkeletonAnimation : public Component {
 public:
  using Entry = std::shared_ptr<SkeletonTrackEntry>;
  static constexpr float kDefaultDuration = 1.f;

  void SetAnimationDuration(std::string name, float seconds);
  float AnimationDuration(std::string_view name) const;

  // Replaces what the track plays (and drops what was queued on it).
  Entry SetAnimation(int track, std::string name, bool loop);
  // Queues behind the track's last entry. delay > 0: starts that many seconds
  // after the previous entry started. delay <= 0: at the previous entry's end
  // (for a looping one, the end of its pass under way) plus delay. On an empty
  // track it starts after max(delay, 0) seconds.
  Entry AddAnimation(int track, std::string name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  Entry GetCurrent(int track) const;

  void SetSkin(std::string name) { skin_ = std::move(name); }
  const std::string& skin() const { return skin_; }

  // Moves every track on by `seconds` times `timeScale`; the frame loop calls it.
  void Advance(float seconds);

  struct Pose {
    Vec2 offset;
    Vec2 scale{1.f, 1.f};
    float rotation = 0.f;  // degrees
  };
  // Of the lowest track that plays something; the rest pose otherwise.
  Pose pose() const;

  float timeScale = 1.f;
  bool unscaledTime = false;
  std::function<void(const SkeletonTrackEntry&)> onStart;
  std::function<void(const SkeletonTrackEntry&)> onComplete;
  std::function<void(const SkeletonTrackEntry&)> onEnd;

 protected:
  void LateUpdate() override;

 private:
  struct Track {
    Entry current;
    std::deque<Entry> queue;
    float idle = 0.f;  // seconds the track has been empty with something queued
  };

  Track& TrackAt(int index);
  Entry MakeEntry(int track, std::string name, bool loop);
  void Fire(const std::function<void(const SkeletonTrackEntry&)>& event, const Entry& entry,
            const char* what);
  void StartNext(int track, float leftover);
  void AdvanceTrack(int track, float seconds);

  std::deque<Track> tracks_;
  std::map<std::string, float, std::less<>> durations_;
  std::string skin_;
};

}  // namespace engine
