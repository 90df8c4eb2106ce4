#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/TweenPath.h"

namespace engine {

class Transform;
class SplinePath;
class Sequence;
class Tween;

enum class LoopType {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // odd loops run back from the end value to the start value
  Incremental,  // every loop continues from where the last one ended
};

// What a tween drives on its target. A tween set to overwrite stops, when it
// starts, the running tweens that drive the same property of the same target.
enum class TweenProperty : std::uint8_t {
  None,
  Position,
  LocalPosition,
  AnchoredPosition,
  Scale,
  Rotation,
  Color,
  Alpha,
  Fill,
  Size,
  Value,
};

namespace detail {

// The state of one tween; shared by its handles and the manager (or its sequence).
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Moves to `time` seconds after creation (the delay included), firing callbacks.
  void Goto(double time);
  // Shows the value at `time` without callbacks or state changes.
  void Show(double time);
  // Back to the start value, keeping the captured one, for a sequence's next loop.
  void Rewind();
  void CompleteNow();
  void KillNow(bool complete);

  bool IsAlive() const { return !killed && !completed; }
  bool TargetLost() const { return hasTarget && !target; }
  // duration × loops; infinite for endless loops.
  double LoopsDuration() const;
  virtual void ForEachChild(const std::function<void(TweenCore&)>&) {}

  std::uint64_t id = 0;
  std::string stringId;
  Ref<Object> target;
  bool hasTarget = false;
  TweenProperty property = TweenProperty::None;
  bool overwrite = false;
  bool relative = false;
  float delay = 0.f;
  float duration = 0.f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool hasEaseParams = false;
  float overshoot = 0.f;
  float period = 0.f;
  std::function<float(float)> customEase;
  bool realtime = false;
  bool paused = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  double time = 0.0;
  bool started = false;
  bool completed = false;
  bool killed = false;
  bool nested = false;
  int completedLoops = 0;
  std::int64_t createdFrame = 0;
  bool showing = false;  // inside Show: nested tweens are shown, not played

 protected:
  // Captures start values when the delay is over.
  virtual void Startup() {}
  // Called by Rewind before the start value is shown again.
  virtual void OnRewind() {}
  // Shows loop `loop` at the eased fraction; `backward` on the return of a yoyo loop.
  virtual void Render(int loop, float eased, bool backward) = 0;

 private:
  void RenderLoop(int loop, double fraction);
  void Finish(int lastLoop);
  // Runs a callback; false when the tween is dead afterwards.
  bool Fire(const std::function<void()>& callback, const char* what);
};

float TweenLerp(float a, float b, float t);
double TweenLerp(double a, double b, float t);
int TweenLerp(int a, int b, float t);
Vec2 TweenLerp(Vec2 a, Vec2 b, float t);
Color TweenLerp(Color a, Color b, float t);
inline float TweenAdd(float a, float b) { return a + b; }
inline double TweenAdd(double a, double b) { return a + b; }
inline int TweenAdd(int a, int b) { return a + b; }
inline Vec2 TweenAdd(Vec2 a, Vec2 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : start_;
    if (relative) end_ = TweenAdd(start_, end_);
  }
  void Render(int loop, float eased, bool) override {
    const int k = loopType == LoopType::Incremental ? loop : 0;
    if (k == 0 && eased == 1.f) {
      setter_(end_);
    } else if (k == 0 && eased == 0.f) {
      setter_(start_);
    } else {
      setter_(TweenLerp(start_, end_, static_cast<float>(k) + eased));
    }
  }

 private:
  friend class engine::Tween;
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

// A tween that hands its eased fraction to a function (paths, punches, calls).
class ProgressTween final : public TweenCore {
 public:
  ProgressTween(std::function<void()> startup, std::function<void(float)> apply)
      : startup_(std::move(startup)), apply_(std::move(apply)) {}

 protected:
  void Startup() override {
    if (startup_) startup_();
  }
  void Render(int, float eased, bool) override {
    if (apply_) apply_(eased);
  }

 private:
  std::function<void()> startup_;
  std::function<void(float)> apply_;
};

}  // namespace detail

// A handle to a tween: a value moving from where it is when the tween starts
// to an end value over a duration. Tweens are run by the application once per
// frame, after Update and the routines. A tween made during a frame starts on
// the next frame, so a 0.4 s tween made beside a 0.4 s wait ends with it.
// A tween with a target stops, without any callback, once the target is
// destroyed. Settings are made before the tween starts (a delay or a relative
// end set later is ignored). A handle may outlive its tween and then reads as
// inactive. Main thread only.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // ---- making tweens ----
  // Any value with a getter and a setter: float, double, int (rounded), Vec2, Color.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
  // A value from `from` to `to`, handed to `setter` at every step.
  template <class T>
  static Tween Value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> setter);

  // Scene objects; the target is the transform's object.
  static Tween Move(Transform& transform, Vec2 end, float duration);  // world position
  static Tween MoveLocal(Transform& transform, Vec2 end, float duration);
  static Tween MoveLocalX(Transform& transform, float end, float duration);
  static Tween MoveLocalY(Transform& transform, float end, float duration);
  static Tween Scale(Transform& transform, Vec2 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  static Tween Rotate(Transform& transform, float endDegrees, float duration);  // local, no wrap-around
  // World position from where it is through `waypoints`.
  static Tween Path(Transform& transform, std::vector<Vec2> waypoints, float duration,
                    PathType type = PathType::CatmullRom);
  // World position along the spline from 0 % to 100 % of its length; stops if the spline goes.
  static Tween FollowSpline(Transform& transform, SplinePath& spline, float duration);
  // Scale swings by `punch` and back: offset(t) = punch × (1 − t) × w(t), w = sin(2π·vibrato·t)
  // with its negative lobes times `elasticity`; ends on the start scale.
  static Tween PunchScale(Transform& transform, Vec2 punch, float duration, int vibrato = 10,
                          float elasticity = 1.f);

  // A call after `delay` seconds, a tween with no target. It counts real time
  // unless told to follow the time scale.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  // ---- settings ----
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot, float period = 0.f);
  Tween& SetEase(std::function<float(float)> curve);
  // loops: -1 endless, 0 or 1 once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: unscaled time, running while the time scale is 0.
  Tween& SetUpdate(bool realtime);
  Tween& SetTarget(Object* target);
  Tween& SetId(std::string id);
  // The end value is added to the start value.
  Tween& SetRelative(bool relative = true);
  Tween& SetProperty(TweenProperty property);
  Tween& SetOverwrite(bool overwrite = true);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  // When the tween ends, completed or killed, unless its target was destroyed.
  Tween& OnKill(std::function<void()> callback);

  // ---- control ----
  // Stops the tween; with `complete` it first jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();

  bool IsActive() const { return core_ && core_->IsAlive(); }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  bool IsComplete() const { return core_ && core_->completed; }
  bool IsStarted() const { return core_ && core_->started; }
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended.
  float Elapsed() const;
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
  std::uint64_t Id() const { return core_ ? core_->id : 0; }
  explicit operator bool() const { return static_cast<bool>(core_); }

  // ---- every tween of the running application ----
  // Each returns how many tweens it reached, those inside sequences included.
  static int KillTarget(const Object* target, bool complete = false);
  static int KillId(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int CompleteTarget(const Object* target);
  static bool IsTweening(const Object* target);
  // Live top-level tweens and sequences.
  static int ActiveCount();

 protected:
  friend class Sequence;
  // Hands a new tween to the running application's manager.
  static Tween Register(std::shared_ptr<detail::TweenCore> core);

  std::shared_ptr<detail::TweenCore> core_;
};

template <class T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end);
  core->duration = duration;
  return Register(std::move(core));
}

template <class T>
Tween Tween::Value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> setter) {
  auto core = std::make_shared<detail::ValueTween<T>>(nullptr, std::move(setter), to);
  core->start_ = from;
  core->duration = duration;
  core->property = TweenProperty::Value;
  return Register(std::move(core));
}

}  // namespace engine
