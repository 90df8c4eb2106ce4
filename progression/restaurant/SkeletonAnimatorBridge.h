#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace mk::restaurant {

// The animator of a drawn character: float parameters, triggers that stay
// pending until consumed, and named states with their lengths. The character
// view reads it each frame to pose the figure (walk bob, idle breath, gesture,
// cheer hop, greeting wave).
class CharacterAnimator final : public engine::Component {
 public:
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
  void ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
  bool IsTriggerPending(std::string_view name) const { return triggers_.contains(std::string(name)); }
  const std::set<std::string, std::less<>>& pendingTriggers() const { return triggers_; }
  void Play(std::string_view state);
  const std::string& currentState() const { return state_; }
  // Seconds the current state lasts (1 s for an unknown one).
  float CurrentStateLength() const;
  float stateTime() const { return stateTime_; }
  int sortingOrder = 0;

  // Seconds of each gesture state.
  static constexpr float kActLength = 1.2f, kHelloLength = 1.4f, kHappyLength = 1.5f;

 protected:
  void Update() override;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> triggers_;
  std::string state_ = "Idle";
  float stateTime_ = 0.f;
};

// The one way characters drive their animation.
class SkeletonAnimatorBridge final : public engine::Component {
 public:
  CharacterAnimator* skeletonAnimator = nullptr;
  bool isFlip = false;

  void SetTrigger(const std::string& triggerName);
  void ResetTrigger();
  void SetFloat(const std::string& name, float value);
  void SetFlip(bool flip);
  void PlayAnimation(const std::string& anim);
  void SetSortingOrder(int sortingOrder);
};

}  // namespace mk::restaurant
