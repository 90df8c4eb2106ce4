#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/PointerEvents.h"

namespace mk::restaurant {

// Where a piece's look is found: "Restaurant/<id/100>_<id>_<skin>". Only
// parts of [A-Za-z0-9_.-] make an address; anything else has none.
std::optional<std::string> LookAddress(int id, int skin);

// A piece of furniture in the restaurant: shows the look of its active skin,
// swaps looks with their animations, carries the task bubble (the level's
// piece) and the renovate bubble (decoration mode), and opens the skin
// chooser on a long press.
class DecorationItem final : public engine::Component,
                             public IMessageHandle,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler {
 public:
  static constexpr const char* IS_FOCUS = "isFocus";
  static constexpr int kFixedFocusPiece = 107;

  int id = 0;
  int taskIconState = 0;  // 0 not the level's piece, 1 orders left, 2 all done
  int skin = -1;          // the skin shown; -1 before the first look
  float holdTrigger = 0.5f;
  float holdDuration = 1.5f;
  engine::Ref<engine::GameObject> activeSkin;
  engine::Ref<engine::GameObject> taskBubble;
  engine::Ref<engine::GameObject> decorationBubble;
  engine::Ref<engine::GameObject> activeFingerHold;
  bool isSelected = false;
  bool shouldShowTaskBubble = true;
  bool isFocus = false;
  engine::Vec2 lookSize{200.f, 200.f};
  // The bubble animation last played ("Idle", "RandomDelay", "TaskComplete").
  std::string taskBubbleState;

  void Handle(const Message& message) override;
  void OnClickRenovateBtn();
  void OnClickTaskBtn();
  void OnSelect();
  void OnDeselected();
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

  // The task bubble routine's state rule.
  static int TaskIconState(int id);
  static DecorationItem* Find(int id);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine TaskBubbleRoutine(int givenId);
  engine::Routine FocusRoutine(int furniture, int s, bool appear, bool isTask);
  engine::Routine ChangeSkin(int s, bool appear);
  void PlayBubble(const std::string& state);
  void SetLookFocus(bool focus);
  void ShowRenovateBubble();

  double timeStamp_ = -100.0;
  double btnTimeStamp_ = -100.0;
  int loadSerial_ = 0;
  std::vector<engine::Ref<engine::GameObject>> fading_;
};

}  // namespace mk::restaurant
