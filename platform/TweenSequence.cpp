/*
 * Builds a timeline of tweens and callbacks and plays it as a single tween. The Sequence methods
 * place items while the timeline has not started, and Add stretches the duration to cover them.
 * During play, Render turns the eased fraction into a position in seconds and hands each child its
 * own local time. Forward passes play the children and fire callbacks; backward or shown passes
 * only display values.
 */
#include "platform/TweenSequence.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace engine {
namespace detail {
namespace {

constexpr double kCallbackEpsilon = 1e-6;

}  // namespace

void SequenceCore::Add(Item item) {
  double end = item.start;
  // A tween placed at 1 s with a 0.5 s delay and two loops of 1 s ends at 3.5 s. The length is
  // taken now, so a delay or loop count changed later does not stretch the timeline.
  if (item.tween) end += item.tween->delay + item.tween->LoopsDuration();
  duration = static_cast<float>(std::max<double>(duration, end));
  items.push_back(std::move(item));
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& visit) {
  for (auto& item : items) {
    if (item.tween) visit(*item.tween);
  }
}

void SequenceCore::OnRewind() {
  // Latest first, so the earliest tween of a shared property shows its start value.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->tween) it->tween->Rewind();
    it->fired = false;
  }
  // With -1 the next forward Render does not rewind the children a second time.
  renderedLoop_ = -1;
}

void SequenceCore::Render(int loop, float eased, bool backward) {
  const double position = static_cast<double>(eased) * duration;
  if (backward || showing) {
    // Latest first here as well, so where two children drive one property the earlier item writes
    // last.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->tween) it->tween->Show(position - it->start);
    }
    // Recording the loop makes the next forward loop differ from it, which rewinds the children
    // and rearms the callbacks.
    renderedLoop_ = loop;
    return;
  }
  if (loop != renderedLoop_) {
    if (renderedLoop_ >= 0) {
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->tween) it->tween->Rewind();
        it->fired = false;
      }
    }
    renderedLoop_ = loop;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Checked before every item, because a callback of the previous one may have killed the
    // sequence or destroyed its target.
    if (killed || TargetLost()) return;
    Item& item = items[i];
    if (item.tween) {
      // The local time is negative for a child whose start has not been reached.
      item.tween->Goto(position - item.start);
    } else if (!item.fired && position >= item.start - kCallbackEpsilon) {
      // Set before the call, so a callback that throws is not run again in this loop.
      item.fired = true;
      try {
        if (item.callback) item.callback();
      } catch (const std::exception& e) {
        Log::Error("a sequence callback threw: {}", e.what());
      }
    }
  }
}

}  // namespace detail

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  core->ease = Ease::Linear;
  Tween registered = Register(core);
  return registered ? Sequence(core) : Sequence();
}

detail::SequenceCore* Sequence::Timeline(const char* what) const {
  auto* timeline = static_cast<detail::SequenceCore*>(core_.get());
  if (timeline && timeline->started) {
    Log::Warning("a sequence that has started cannot take more ({})", what);
    return nullptr;
  }
  return timeline;
}

bool Sequence::Adopt(Tween& tween) const {
  detail::TweenCore* child = tween.core_.get();
  // A sequence placed in itself would recurse without end.
  if (!child || child == core_.get()) return false;
  if (child->nested || child->started || !child->IsAlive()) {
    Log::Warning("a tween that has started or belongs to a sequence cannot join another");
    return false;
  }
  if (child->loops < 0) {
    Log::Warning("a tween with endless loops plays once inside a sequence");
    // An endless child would make the timeline's duration infinite.
    child->loops = 1;
  }
  child->nested = true;
  return true;
}

void Sequence::Place(Tween tween, double start) {
  detail::SequenceCore* timeline = Timeline("a tween");
  // Timeline is asked first: a tween refused by a started sequence is not marked nested and stays
  // with the manager.
  if (!timeline || !Adopt(tween)) return;
  timeline->lastStart = start;
  timeline->Add({tween.core_, nullptr, start});
}

Sequence& Sequence::Append(Tween tween) {
  // After a 1 s tween at 0 with a 0.5 s one joined to it, the next append starts at 1 s.
  if (core_) Place(std::move(tween), core_->duration);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (auto* timeline = Timeline("a tween")) Place(std::move(tween), timeline->lastStart);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  Place(std::move(tween), std::max(0.f, atSeconds));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // lastStart stays put, so a Join after an interval still lines up with the last tween.
  if (auto* timeline = Timeline("an interval")) timeline->duration += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* timeline = Timeline("a callback"))
    timeline->Add({nullptr, std::move(callback), timeline->duration});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* timeline = Timeline("a callback")) {
    // A time past the current end lengthens the timeline to reach the callback.
    timeline->Add({nullptr, std::move(callback), std::max(0.f, atSeconds)});
  }
  return *this;
}

}  // namespace engine
