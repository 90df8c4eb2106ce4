#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Tween.h"

namespace engine {
namespace detail {

class SequenceCore final : public TweenCore {
 public:
  struct Item {
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    double start = 0.0;
    bool fired = false;
  };

  void Add(Item item);
  void ForEachChild(const std::function<void(TweenCore&)>& visit) override;

  std::vector<Item> items;
  double lastStart = 0.0;  // where Join places the next tween

 protected:
  void Render(int loop, float eased, bool backward) override;
  void OnRewind() override;

 private:
  int renderedLoop_ = -1;
};

}  // namespace detail

// A timeline of tweens and callbacks played as one tween. Its own settings
// (delay, loops, ease — linear unless set —, time mode, callbacks) apply to
// the whole; those of the tweens inside keep their delay, duration, loops and
// ease. A tween joins a sequence before it has started and is then run only
// by it. Callbacks inside fire on forward passes; the backward half of a yoyo
// loop shows values only.
class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start of the tween added last.
  Sequence& Join(Tween tween);
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  detail::SequenceCore* Timeline(const char* what) const;
  bool Adopt(Tween& tween) const;
  void Place(Tween tween, double start);
};

}  // namespace engine
