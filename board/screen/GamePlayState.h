#pragma once

#include <string>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mk {

// The merge screen's own state: the order badge count and its per-order
// preference, the toast, the banner off on arrival, and the menu button back
// to the restaurant with its interstitial chance.
class GamePlayState final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* kMenuPlacement = "ClickMenuBtn";
  static constexpr const char* kCheckTaskSuffix = "CheckTask";
  static constexpr float kToastSeconds = 1.333f;

  static GamePlayState* Current();

  int totalTask = 0;
  bool ignoreLoopTutorial = false;
  engine::GameObject* notification = nullptr;
  engine::GameObject* handTutorial = nullptr;

  // Tutorials stop the screen's pointing hand while they point themselves.
  void IgnoreLoopTutorial(bool ignore);
  void CheckTaskNotification();
  void ShowNotification(const std::string& text);
  void OnClickMenuBtn();
  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void GoBack();
  // Points at the first fridge with drops left while the player is new.
  engine::Routine HandLoop();
  bool subscribed_ = false;
};

}  // namespace mk
