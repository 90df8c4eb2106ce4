/*
 * Steps tweens through time and provides the handle that makes and configures them. A factory
 * builds a core, passes it to TweenManager through Register and returns a Tween that shares it.
 * Goto takes a time counted with the delay, works out the loop, draws it through RenderLoop and
 * fires the callbacks; Finish handles the last pass. A callback may kill the tween or destroy its
 * target, so Fire reports whether to go on. On an empty handle the setters and controls do
 * nothing.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SplinePath.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TweenManager.h"

namespace engine {
namespace detail {
namespace {

// Float frame steps add up a hair short of round numbers; a tween this close to its end is done.
constexpr double kEndEpsilon = 1e-6;
// Endless loops shorter than a frame are skipped through rather than replayed one by one.
constexpr long long kMaxLoopsPerStep = 64;

// Logs what the callback throws, so the step that called it can carry on.
void Invoke(const std::function<void()>& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Error("a tween's {} threw: {}", what, e.what());
  }
}

}  // namespace

float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
double TweenLerp(double a, double b, float t) { return a + (b - a) * static_cast<double>(t); }
int TweenLerp(int a, int b, float t) {
  // Worked in double because b - a can overflow an int, and rounded: 0 to 10 at 0.26 gives 3, not
  // 2.
  return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Color TweenLerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Leaves out the delay. Endless tweens give infinity, and a loop count of 0 counts as one.
double TweenCore::LoopsDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

bool TweenCore::Fire(const std::function<void()>& callback, const char* what) {
  // Tested before the call as well as after, since the drawing that came just before may already
  // have ended the tween or its target.
  if (killed || TargetLost()) return false;
  Invoke(callback, what);
  return !killed && !TargetLost();
}

void TweenCore::RenderLoop(int loop, double fraction) {
  // Odd yoyo loops run backward: loop 1 at 0.25 is eased at 0.75, so it retraces the forward pass
  // exactly.
  const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  const float f = static_cast<float>(backward ? 1.0 - fraction : fraction);
  float eased;
  if (customEase) {
    eased = customEase(f);
  } else if (hasEaseParams) {
    eased = Evaluate(ease, f, overshoot, period);
  } else {
    eased = Evaluate(ease, f);
  }
  Render(loop, eased, backward);
}

void TweenCore::Goto(double t) {
  if (!IsAlive()) return;
  if (TargetLost()) {
    // A lost target ends the tween silently, without OnKill.
    killed = true;
    return;
  }
  time = t;
  if (!started) {
    if (t < delay - kEndEpsilon) return;
    // Startup waits until the delay is over. Rewind leaves this flag set, so a replay does not
    // pass through here again.
    started = true;
    Startup();
    // Nested tweens leave others alone; only one that runs on its own kills its overlaps.
    if (overwrite && !nested) {
      if (TweenManager* manager = TweenManager::Existing()) manager->KillOverlapping(*this);
    }
    if (!Fire(onStart, "OnStart")) return;
  }
  if (t < delay - kEndEpsilon) return;  // a rewound nested tween waiting for its turn again
  const double local = std::max(0.0, t - delay);
  // With a delay of 1, a duration of 0.5 and 3 loops, the end is at t = 2.5 and the last loop has
  // index 2.
  if (loops >= 0 && local >= LoopsDuration() - kEndEpsilon) {
    Finish(std::max(loops, 1) - 1);
    return;
  }
  // Also keeps the division below from dividing by zero.
  if (duration <= 0.f) {  // endless and instant: one pass is all there is
    Finish(completedLoops);
    return;
  }
  const long long loop = static_cast<long long>(std::floor(local / duration));
  // From 0 completed loops to loop 100, the count jumps to 99, so one pass is replayed and
  // OnStepComplete fires once.
  if (loop - completedLoops > kMaxLoopsPerStep) completedLoops = static_cast<int>(loop - 1);
  while (completedLoops < loop) {
    // Each skipped pass is drawn at its end, so OnStepComplete sees the target there.
    RenderLoop(completedLoops, 1.0);
    ++completedLoops;
    if (!Fire(onStepComplete, "OnStepComplete")) return;
  }
  // With a duration of 0.5, local time 1.3 is loop 2 at (1.3 - 1.0) / 0.5 = 0.6.
  RenderLoop(static_cast<int>(loop), (local - static_cast<double>(loop) * duration) / duration);
  Fire(onUpdate, "OnUpdate");
}

void TweenCore::Finish(int lastLoop) {
  if (lastLoop - completedLoops > kMaxLoopsPerStep) completedLoops = lastLoop - 1;
  while (completedLoops < lastLoop) {
    RenderLoop(completedLoops, 1.0);
    ++completedLoops;
    if (!Fire(onStepComplete, "OnStepComplete")) return;
  }
  RenderLoop(lastLoop, 1.0);
  // Counts the final pass too. OnUpdate and the last OnStepComplete run before completed is set,
  // OnComplete after it.
  completedLoops = lastLoop + 1;
  if (!Fire(onUpdate, "OnUpdate")) return;
  if (!Fire(onStepComplete, "OnStepComplete")) return;
  completed = true;
  Invoke(onComplete, "OnComplete");
  // OnKill follows a normal completion too, unless OnComplete left the tween killed or its target
  // gone.
  if (!killed && !TargetLost()) Invoke(onKill, "OnKill");
}

// Draws the state at a given time without firing callbacks or touching time and the loop count. A
// tween that has not started is skipped, as Startup has not run.
void TweenCore::Show(double t) {
  if (killed || !started || TargetLost()) return;
  showing = true;
  const double local = std::max(0.0, t - delay);
  if (loops >= 0 && local >= LoopsDuration()) {
    RenderLoop(std::max(loops, 1) - 1, 1.0);
  } else if (duration <= 0.f) {
    RenderLoop(0, 1.0);
  } else {
    const double loop = std::floor(local / duration);
    RenderLoop(static_cast<int>(loop), (local - loop * duration) / duration);
  }
  showing = false;
}

void TweenCore::Rewind() {
  if (killed) return;
  completed = false;
  completedLoops = 0;
  time = 0.0;
  OnRewind();
  // Before the first start there is nothing to put back, so only a started tween redraws its
  // beginning.
  if (started && !TargetLost()) RenderLoop(0, 0.0);
}

void TweenCore::CompleteNow() {
  if (!IsAlive()) return;
  if (TargetLost()) {
    killed = true;
    return;
  }
  // Completing during the delay skips the rest of it, but Startup and OnStart still run first.
  if (!started) {
    started = true;
    Startup();
    if (!Fire(onStart, "OnStart")) return;
  }
  // An endless tween has no last loop, so it ends with the pass under way.
  Finish(loops >= 0 ? std::max(loops, 1) - 1 : completedLoops);
}

void TweenCore::KillNow(bool complete) {
  if (!IsAlive()) return;
  if (complete) {
    // Finish fires OnKill on this path, so it is not fired again here.
    CompleteNow();
    killed = true;
    return;
  }
  // Set before the handler runs, so a Fire reached from inside it finds the tween dead.
  killed = true;
  if (!TargetLost()) Invoke(onKill, "OnKill");
}

}  // namespace detail

// ---- making tweens ----------------------------------------------------------

namespace {

template <class T>
Tween TransformTween(Transform& transform, std::function<T()> getter, std::function<void(T)> setter, T end,
                     float duration, TweenProperty property) {
  Tween tween = Tween::To<T>(std::move(getter), std::move(setter), end, duration);
  // The lambdas hold a raw Transform pointer. Making its object the target lets the tween stop
  // when that object is destroyed.
  tween.SetTarget(transform.gameObject()).SetProperty(property);
  return tween;
}

}  // namespace

Tween Tween::Register(std::shared_ptr<detail::TweenCore> core) {
  if (!Application::Exists()) {
    Log::Error("a tween was made while no application is running");
    return Tween();
  }
  TweenManager::Get().Add(core);
  return Tween(std::move(core));
}

// Writes the world position at each step, so the end point stays put even if the parent moves.
Tween Tween::Move(Transform& transform, Vec2 end, float duration) {
  Transform* t = &transform;
  return TransformTween<Vec2>(
      transform, [t] { return t->position(); }, [t](Vec2 v) { t->SetPosition(v); }, end, duration,
      TweenProperty::Position);
}

Tween Tween::MoveLocal(Transform& transform, Vec2 end, float duration) {
  Transform* t = &transform;
  return TransformTween<Vec2>(
      transform, [t] { return t->localPosition(); }, [t](Vec2 v) { t->SetLocalPosition(v); }, end, duration,
      TweenProperty::LocalPosition);
}

Tween Tween::MoveLocalX(Transform& transform, float end, float duration) {
  Transform* t = &transform;
  return TransformTween<float>(
      transform, [t] { return t->localPosition().x; },
      [t](float x) {
        // The other axis is read afresh at each write, so something else can move y meanwhile.
        t->SetLocalPosition({x, t->localPosition().y});
      },
      end, duration, TweenProperty::LocalPosition);
}

Tween Tween::MoveLocalY(Transform& transform, float end, float duration) {
  Transform* t = &transform;
  return TransformTween<float>(
      transform, [t] { return t->localPosition().y; },
      [t](float y) {
        t->SetLocalPosition({t->localPosition().x, y});
      },
      end, duration, TweenProperty::LocalPosition);
}

Tween Tween::Scale(Transform& transform, Vec2 end, float duration) {
  Transform* t = &transform;
  return TransformTween<Vec2>(
      transform, [t] { return t->localScale(); }, [t](Vec2 v) { t->SetLocalScale(v); }, end, duration,
      TweenProperty::Scale);
}

Tween Tween::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, Vec2{end, end}, duration);
}

// The angle is a plain local number: 350 to 10 turns back by 340 degrees rather than on by 20.
Tween Tween::Rotate(Transform& transform, float endDegrees, float duration) {
  Transform* t = &transform;
  return TransformTween<float>(
      transform, [t] { return t->localRotation(); }, [t](float d) { t->SetLocalRotation(d); }, endDegrees,
      duration, TweenProperty::Rotation);
}

Tween Tween::Path(Transform& transform, std::vector<Vec2> waypoints, float duration, PathType type) {
  Transform* t = &transform;
  // Shared by both lambdas: the first fills it at the start, the second reads it at each step.
  auto path = std::make_shared<TweenPath>();
  auto core = std::make_shared<detail::ProgressTween>(
      [t, path, points = std::move(waypoints), type] {
        // The path begins where the object is when the tween starts, not where it was when the
        // tween was made.
        std::vector<Vec2> all{t->position()};
        all.insert(all.end(), points.begin(), points.end());
        *path = TweenPath::Through(all, type);
      },
      [t, path](float fraction) { t->SetPosition(path->Evaluate(fraction)); });
  core->duration = duration;
  Tween tween = Register(std::move(core));
  tween.SetTarget(transform.gameObject()).SetProperty(TweenProperty::Position);
  return tween;
}

Tween Tween::FollowSpline(Transform& transform, SplinePath& spline, float duration) {
  Transform* t = &transform;
  Ref<SplinePath> path(&spline);
  auto core = std::make_shared<detail::ProgressTween>(nullptr, [t, path](float fraction) {
    // The spline can be destroyed before the moving object, which then stays where it is. The
    // world point is taken anew each step, so a moving spline carries the object along.
    if (SplinePath* live = path.Get()) t->SetPosition(live->WorldPoint(fraction));
  });
  core->duration = duration;
  Tween tween = Register(std::move(core));
  tween.SetTarget(transform.gameObject()).SetProperty(TweenProperty::Position);
  return tween;
}

Tween Tween::PunchScale(Transform& transform, Vec2 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  auto start = std::make_shared<Vec2>();
  // A whole number of cycles, at least one.
  const float cycles = static_cast<float>(std::max(vibrato, 1));
  auto core = std::make_shared<detail::ProgressTween>([t, start] { *start = t->localScale(); },
                                                      [t, start, punch, cycles, elasticity](float f) {
                                                        float wave = std::sin(2.f * kPi * cycles * f);
                                                        if (wave < 0.f) wave *= elasticity;
                                                        // The swing fades out as 1 - f, so the scale returns
                                                        // to its start. With one cycle and a punch of 0.2, f
                                                        // = 0.25 adds 0.2 * 0.75 = 0.15; at f = 0.75 an
                                                        // elasticity of 0.5 takes off 0.025.
                                                        t->SetLocalScale(*start + punch * ((1.f - f) * wave));
                                                      });
  core->duration = duration;
  // The wave already shapes the motion, and easing would distort its timing.
  core->ease = Ease::Linear;
  Tween tween = Register(std::move(core));
  tween.SetTarget(transform.gameObject()).SetProperty(TweenProperty::Scale);
  return tween;
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto core = std::make_shared<detail::ProgressTween>(nullptr, nullptr);
  core->delay = std::max(0.f, delay);
  core->realtime = ignoreTimeScale;
  // The callback takes the OnComplete slot, so setting OnComplete on the returned handle replaces
  // it. Killing without completing drops the call.
  core->onComplete = std::move(callback);
  return Register(std::move(core));
}

// ---- settings ---------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
  // Ignored after the start, since Goto subtracts the delay and a change would make the tween
  // jump.
  if (core_ && !core_->started) core_->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    // Clears the parameters and the custom curve, which would otherwise take precedence in
    // RenderLoop.
    core_->hasEaseParams = false;
    core_->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (core_) {
    core_->ease = ease;
    core_->hasEaseParams = true;
    core_->overshoot = overshoot;
    core_->period = period;
    core_->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  // The named ease is kept, so an empty function falls back to it.
  if (core_) core_->customEase = std::move(curve);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Any negative count means endless; 0 becomes 1.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
  if (core_) core_->realtime = realtime;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (core_) {
    core_->target = target;
    // Kept apart from the pointer so that a target lost later differs from never having had one.
    core_->hasTarget = target != nullptr;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (core_) core_->stringId = std::move(id);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (core_ && !core_->started) core_->relative = relative;
  return *this;
}

Tween& Tween::SetProperty(TweenProperty property) {
  if (core_) core_->property = property;
  return *this;
}

Tween& Tween::SetOverwrite(bool overwrite) {
  // Read when the tween starts, so setting it later has no effect.
  if (core_) core_->overwrite = overwrite;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  // One callback per event: a second call replaces the first, here and in the setters below.
  if (core_) core_->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (core_) core_->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (core_) core_->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (core_) core_->onKill = std::move(callback);
  return *this;
}

// ---- control ----------------------------------------------------------------

void Tween::Kill(bool complete) {
  if (core_) core_->KillNow(complete);
}

void Tween::Complete() {
  if (core_) core_->CompleteNow();
}

void Tween::Pause() {
  if (core_) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0.f;
  // Infinite for an endless tween when loops are included; the delay is never counted.
  return static_cast<float>(includeLoops ? core_->LoopsDuration() : core_->duration);
}

float Tween::Elapsed() const {
  if (!core_ || !core_->started) return 0.f;
  // Runs on across loops and leaves out the delay.
  return static_cast<float>(std::max(0.0, core_->time - core_->delay));
}

int Tween::KillTarget(const Object* target, bool complete) {
  // Existing may give null, for which this and the calls below report that nothing is tweening.
  TweenManager* manager = TweenManager::Existing();
  return manager && target ? manager->Kill(target, complete) : 0;
}

int Tween::KillId(std::string_view id, bool complete) {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->Kill(id, complete) : 0;
}

int Tween::KillAll(bool complete) {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->KillAll(complete) : 0;
}

int Tween::CompleteTarget(const Object* target) {
  TweenManager* manager = TweenManager::Existing();
  return manager && target ? manager->Complete(target) : 0;
}

bool Tween::IsTweening(const Object* target) {
  TweenManager* manager = TweenManager::Existing();
  return manager && target && manager->IsTweening(target);
}

int Tween::ActiveCount() {
  TweenManager* manager = TweenManager::Existing();
  return manager ? manager->ActiveCount() : 0;
}

}  // namespace engine
