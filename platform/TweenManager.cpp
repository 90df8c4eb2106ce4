/*
 * Keeps the application's top-level tweens, advances them once per frame and finds them again by
 * target or id. The first call of Get hooks Tick into the frame after Update; from then on Add
 * queues tweens, and Tick moves them forward and sweeps out the finished ones. The kill, complete
 * and query calls share Visit, which walks the list and descends into sequences. Tween callbacks
 * may add tweens while a loop runs, so those loops go by index over a count taken beforehand, and
 * entries are removed only at the end of Tick.
 */
#include "platform/TweenManager.h"

#include <exception>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {
namespace {

// Owned by the frame callback of the application it serves.
std::weak_ptr<TweenManager> gManager;

template <class Match, class Action>
void VisitTree(detail::TweenCore& tween, Match& match, Action& action, int& count) {
  if (!tween.IsAlive()) return;
  // A match ends the descent: a matching sequence counts once and its children are not visited, so
  // KillAll on one sequence of three tweens returns 1.
  if (match(tween)) {
    ++count;
    action(tween);
    return;
  }
  tween.ForEachChild([&](detail::TweenCore& child) { VisitTree(child, match, action, count); });
}

}  // namespace

TweenManager& TweenManager::Get() {
  if (auto live = gManager.lock()) return *live;
  auto made = std::make_shared<TweenManager>();
  gManager = made;
  Application::Current().AddFrameCallback(FramePhase::AfterUpdate, [made] { made->Tick(); });
  return *made;
}

TweenManager* TweenManager::Existing() { return gManager.lock().get(); }

void TweenManager::Add(const std::shared_ptr<detail::TweenCore>& tween) {
  tween->id = nextId_++;
  tween->createdFrame = Time::frameCount();
  tweens_.push_back(tween);
}

void TweenManager::Tick() {
  const std::int64_t frame = Time::frameCount();
  const double scaled = Time::deltaTime();
  const double real = Time::unscaledDeltaTime();
  // Tweens made by callbacks during this pass join at the end and wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The copy keeps the pointer valid when a callback adds a tween and the vector reallocates.
    std::shared_ptr<detail::TweenCore> tween = tweens_[i];
    if (!tween->IsAlive() || tween->nested || tween->paused || tween->createdFrame == frame) continue;
    try {
      tween->Goto(tween->time + (tween->realtime ? real : scaled));
    } catch (const std::exception& e) {
      Log::Error("a tween stopped after an error: {}", e.what());
      // The flag alone ends the tween: the sweep below drops it, and the others still advance this
      // frame.
      tween->killed = true;
    }
  }
  // Nested tweens leave the list too, since their sequence holds and plays them.
  std::erase_if(tweens_, [](const auto& t) { return !t->IsAlive() || t->nested; });
}

template <class Match, class Action>
int TweenManager::Visit(Match&& match, Action&& action) const {
  int reached = 0;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> tween = tweens_[i];
    if (tween->nested) continue;
    VisitTree(*tween, match, action, reached);
  }
  return reached;
}

int TweenManager::Kill(const Object* target, bool complete) {
  // Without the hasTarget test, a null argument could match tweens that were never given a target.
  return Visit([target](const detail::TweenCore& t) { return t.hasTarget && t.target.Get() == target; },
               [complete](detail::TweenCore& t) { t.KillNow(complete); });
}

int TweenManager::Kill(std::string_view id, bool complete) {
  return Visit([id](const detail::TweenCore& t) { return !t.stringId.empty() && t.stringId == id; },
               [complete](detail::TweenCore& t) { t.KillNow(complete); });
}

int TweenManager::KillAll(bool complete) {
  return Visit([](const detail::TweenCore&) { return true; },
               [complete](detail::TweenCore& t) { t.KillNow(complete); });
}

int TweenManager::Complete(const Object* target) {
  return Visit([target](const detail::TweenCore& t) { return t.hasTarget && t.target.Get() == target; },
               [](detail::TweenCore& t) { t.CompleteNow(); });
}

bool TweenManager::IsTweening(const Object* target) const {
  return Visit([target](const detail::TweenCore& t) { return t.hasTarget && t.target.Get() == target; },
               [](detail::TweenCore&) {}) > 0;
}

int TweenManager::ActiveCount() const {
  int alive = 0;
  for (const auto& t : tweens_) {
    if (t->IsAlive() && !t->nested) ++alive;
  }
  return alive;
}

void TweenManager::KillOverlapping(const detail::TweenCore& starting) {
  if (!starting.hasTarget || starting.property == TweenProperty::None) return;
  const Object* target = starting.target.Get();
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> other = tweens_[i];
    // A tween that has not started yet is spared, and so is one inside a sequence.
    if (other.get() == &starting || other->nested || !other->IsAlive() || !other->started) continue;
    if (other->hasTarget && other->target.Get() == target && other->property == starting.property) {
      other->KillNow(false);
    }
  }
}

}  // namespace engine
