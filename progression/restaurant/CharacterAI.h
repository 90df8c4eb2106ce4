#pragma once

#include "core/messaging/Message.h"
#include "core/store/PreferenceKeys.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "progression/restaurant/SkeletonAnimatorBridge.h"
#include "progression/restaurant/WalkAgent.h"

namespace mk::restaurant {

// The restaurant's host: walks the floor, gestures now and then, greets once
// per run, walks to the furniture the camera looks at and cheers when a
// piece is finished.
class CharacterAI final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* SHOULD_PLAY_HELLO = PreferenceKeys::should_play_hello;
  static constexpr const char* SPEED = "Speed";
  static constexpr const char* ANGLE = "Angle";
  static constexpr const char* ACT = "Act";
  static constexpr const char* READ = "Read";
  static constexpr const char* HELLO = "Hello";
  static constexpr const char* HAPPY = "Happy";

  SkeletonAnimatorBridge* characterAnimator = nullptr;
  engine::Ref<engine::GameObject> target;  // the destination marker
  WalkAgent* aIPath = nullptr;
  bool targetFlip = false;
  bool isMovementLocked = false;
  float timeStamp = 0.f;
  float randomActThreshold = 8.f;

  void Focus(engine::GameObject* focusTarget);
  void Focus(engine::Vec2 worldPosition);
  void OnDecorationCompleted(engine::GameObject* furniture, float moveTime, bool shouldFocusNextTask);
  void OnDisplayCharacterOnTaskPos();
  // A tap on the floor at a world point.
  void OnFingerTap(engine::Vec2 worldPosition);
  void Handle(const Message& message) override;

  static CharacterAI* Current();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine Creation();
  engine::Routine FocusRun(engine::Ref<engine::GameObject> focusTarget);
  engine::Routine Cheer(engine::Ref<engine::GameObject> furniture, float moveTime, bool shouldFocusNextTask);
  engine::Routine TapGesture();
  void PlaceBeside(engine::GameObject* focusTarget);
  void Face(engine::GameObject* focusTarget);
};

}  // namespace mk::restaurant
