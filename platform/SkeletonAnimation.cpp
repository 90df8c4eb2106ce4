/*
 * Plays named timings on numbered tracks and turns the lowest busy track's progress into a small
 * procedural pose. Each frame LateUpdate picks a clock and calls Advance, which steps every track
 * through AdvanceTrack; that fires the complete events and hands over to StartNext once the front
 * of the queue is due. Entries are shared pointers, so a caller can go on adjusting the one it was
 * given. Handlers may call back into the component, so after an event the track's current entry is
 * compared again before going on.
 */
#include "platform/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {
namespace {

// 32-bit FNV-1a with unsigned wraparound. pose() needs the same number for the same name on every
// run, which std::hash does not promise.
std::uint32_t Fnv1a(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

void SkeletonAnimation::SetAnimationDuration(std::string name, float seconds) {
  // Read when an entry is made, so entries already playing or queued keep their old length. A
  // negative length becomes 0, an instant animation.
  durations_[std::move(name)] = std::max(0.f, seconds);
}

float SkeletonAnimation::AnimationDuration(std::string_view name) const {
  const auto it = durations_.find(name);
  return it != durations_.end() ? it->second : kDefaultDuration;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int index) {
  const std::size_t i = static_cast<std::size_t>(std::max(index, 0));
  // Growing a deque at its end leaves references to the existing tracks valid.
  if (i >= tracks_.size()) tracks_.resize(i + 1);
  return tracks_[i];
}

SkeletonAnimation::Entry SkeletonAnimation::MakeEntry(int track, std::string name, bool loop) {
  auto entry = std::make_shared<SkeletonTrackEntry>();
  // Looked up before the next line moves the name away.
  entry->duration = AnimationDuration(name);
  entry->animation = std::move(name);
  entry->trackIndex = std::max(track, 0);
  entry->loop = loop;
  return entry;
}

void SkeletonAnimation::Fire(const std::function<void(const SkeletonTrackEntry&)>& event, const Entry& entry,
                             const char* what) {
  if (!event) return;
  try {
    event(*entry);
  } catch (const std::exception& e) {
    Log::Error("a skeleton's {} handler threw: {}", what, e.what());
  }
}

SkeletonAnimation::Entry SkeletonAnimation::SetAnimation(int track, std::string name, bool loop) {
  Entry entry = MakeEntry(track, std::move(name), loop);
  Track& t = TrackAt(track);
  t.queue.clear();
  t.idle = 0.f;
  // The new entry is in place before the end event, so a handler that sets yet another animation
  // wins: the check below then skips this entry's start event.
  Entry previous = std::exchange(t.current, entry);
  if (previous) Fire(onEnd, previous, "end");
  if (TrackAt(track).current == entry) Fire(onStart, entry, "start");
  return entry;
}

SkeletonAnimation::Entry SkeletonAnimation::AddAnimation(int track, std::string name, bool loop,
                                                         float delay) {
  Entry entry = MakeEntry(track, std::move(name), loop);
  Track& t = TrackAt(track);
  const Entry previous = !t.queue.empty() ? t.queue.back() : t.current;
  if (!previous) {
    entry->delay = std::max(delay, 0.f);
  } else if (delay > 0.f) {
    entry->delay = delay;
  } else {
    float end = previous->duration;
    // A looping entry under way ends with its current pass: duration 2 at trackTime 5 gives (2 +
    // 1) * 2 = 6, and a delay of -0.5 makes 5.5. A looping entry that is itself still queued
    // counts as one pass.
    if (previous->loop && previous == t.current && previous->duration > 0.f) {
      end = std::max(1.f, std::floor(previous->trackTime / previous->duration) + 1.f) * previous->duration;
    }
    entry->delay = std::max(0.f, end + delay);
  }
  t.queue.push_back(entry);
  return entry;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<std::size_t>(track)];
  t.queue.clear();
  t.idle = 0.f;
  if (Entry previous = std::exchange(t.current, nullptr)) Fire(onEnd, previous, "end");
}

void SkeletonAnimation::ClearTracks() {
  for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

SkeletonAnimation::Entry SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)].current;
}

void SkeletonAnimation::LateUpdate() {
  Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void SkeletonAnimation::Advance(float seconds) {
  const float dt = seconds * timeScale;
  // Indexed, with the size read each time, because a handler may add tracks during the loop.
  for (std::size_t i = 0; i < tracks_.size(); ++i) AdvanceTrack(static_cast<int>(i), dt);
}

// Needs a non-empty queue. The leftover is in unscaled seconds and is multiplied by the new
// entry's own time scale.
void SkeletonAnimation::StartNext(int track, float leftover) {
  Track& t = tracks_[static_cast<std::size_t>(track)];
  Entry next = t.queue.front();
  t.queue.pop_front();
  t.idle = 0.f;
  Entry previous = std::exchange(t.current, next);
  next->trackTime = leftover * next->timeScale;
  if (previous) Fire(onEnd, previous, "end");
  if (tracks_[static_cast<std::size_t>(track)].current == next) Fire(onStart, next, "start");
}

void SkeletonAnimation::AdvanceTrack(int track, float dt) {
  Track& t = tracks_[static_cast<std::size_t>(track)];
  if (!t.current) {
    if (t.queue.empty()) return;
    t.idle += dt;
    // With a delay of 0.5, an idle time of 0.52 starts the entry 0.02 seconds in.
    if (t.idle < t.queue.front()->delay) return;
    StartNext(track, t.idle - t.queue.front()->delay);
    return;
  }
  Entry entry = t.current;
  const float before = entry->trackTime;
  entry->trackTime += dt * entry->timeScale;
  // Passes finished during this step; an instant animation finishes one per step.
  const float d = entry->duration;
  // A long step can finish several passes: with d = 1 and trackTime going from 0.9 to 2.1, due is
  // 2 and complete fires twice. A one-shot is capped at one pass although its trackTime runs on.
  const int due = d > 0.f ? static_cast<int>(std::floor(entry->trackTime / d)) : entry->completions + 1;
  const int passes = entry->loop ? due : std::min(due, 1);
  while (entry->completions < passes) {
    ++entry->completions;
    Fire(onComplete, entry, "complete");
    if (tracks_[static_cast<std::size_t>(track)].current != entry) return;
  }
  Track& again = tracks_[static_cast<std::size_t>(track)];
  if (!again.queue.empty()) {
    const float delay = again.queue.front()->delay;
    if (entry->trackTime >= delay) {
      // The part of this step that belongs to the next entry, in real seconds.
      const float scale = entry->timeScale > 0.f ? entry->timeScale : 1.f;
      // At time scale 2, going from 1.9 to 2.3 past a delay of 2 leaves 0.3 / 2 = 0.15 seconds. If
      // the delay had already passed before this step, only the step itself is carried over.
      const float leftover = std::max(0.f, entry->trackTime - std::max(delay, before)) / scale;
      StartNext(track, leftover);
    }
  }
}

SkeletonAnimation::Pose SkeletonAnimation::pose() const {
  Pose p;
  for (const Track& t : tracks_) {
    if (!t.current) continue;
    const SkeletonTrackEntry& e = *t.current;
    const float d = e.duration > 0.f ? e.duration : 1.f;
    // A finished one-shot rests.
    const float played = e.loop ? std::fmod(e.trackTime, d) : (e.trackTime >= d ? 0.f : e.trackTime);
    const float phase = 2.f * kPi * played / d;
    const std::uint32_t h = Fnv1a(e.animation);
    // The hash picks one of three bob heights (0.04 to 0.08) and one of five sways (-2 to 2
    // degrees), so animations can be told apart by eye.
    const float bob = 0.04f + 0.02f * static_cast<float>(h % 3);
    const float sway = static_cast<float>(static_cast<int>((h / 3) % 5) - 2);
    // Runs at twice the bob's rate; width and height change by opposite amounts.
    const float squash = 0.02f * std::sin(2.f * phase);
    p.offset = {0.f, bob * std::sin(phase)};
    p.scale = {1.f + squash, 1.f - squash};
    p.rotation = sway * std::sin(phase);
    break;
  }
  return p;
}

}  // namespace engine
