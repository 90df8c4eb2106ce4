#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Tween.h"

namespace engine {

// The running application's tweens. It is made on first use and lives as long
// as the frame callback that ticks it, so it goes with its application: the
// next application starts with none.
class TweenManager {
 public:
  // The manager of the running application, made on first use.
  static TweenManager& Get();
  // The manager if one is running; never makes one.
  static TweenManager* Existing();

  void Add(const std::shared_ptr<detail::TweenCore>& tween);
  // One frame: each live top-level tween advances by the frame's scaled or unscaled time.
  void Tick();

  int Kill(const Object* target, bool complete);
  int Kill(std::string_view id, bool complete);
  int KillAll(bool complete);
  int Complete(const Object* target);
  bool IsTweening(const Object* target) const;
  int ActiveCount() const;
  // Stops the others that drive the property of the target of `starting`.
  void KillOverlapping(const detail::TweenCore& starting);

 private:
  // Visits live tweens, nested ones included, that pass `match`; returns how many.
  template <class Match, class Action>
  int Visit(Match&& match, Action&& action) const;

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
