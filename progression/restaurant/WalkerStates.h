#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "progression/restaurant/SkeletonAnimatorBridge.h"
#include "progression/restaurant/WalkAgent.h"

namespace mk::restaurant {

// The states of a wandering customer, children of its state machine:
// RandomDestination -> Moving -> Idle -> (Loop back to the first).

class RandomDestinationState final : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> destinations;
  WalkAgent* destinationSetter = nullptr;

 protected:
  void OnEnable() override;
};

class MovingState final : public engine::Component {
 public:
  static constexpr const char* SPEED = "Speed";
  static constexpr const char* ANGLE = "Angle";
  static constexpr float kArrival = 0.1f;
  SkeletonAnimatorBridge* characterAnimator = nullptr;
  WalkAgent* destinationSetter = nullptr;
  engine::Ref<engine::GameObject> nextState;
  bool targetFlip = false;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Move();
};

class IdleState final : public engine::Component {
 public:
  int idleMin = 3;
  int idleMax = 9;  // excluded
  // Whole seconds of one idle.
  int DrawSeconds() const;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Wait();
};

// Leads the machine back to its first state, so the walk loops.
class LoopState final : public engine::Component {
 protected:
  void OnEnable() override;

 private:
  engine::Routine Back();
};

}  // namespace mk::restaurant
