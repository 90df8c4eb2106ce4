#pragma once

#include <string>

#include "core/messaging/Message.h"
#include "core/segment/AdPlacements.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine::ui {
class Text;
}

namespace mk {

// The merge screen's own state: the order button with its badge (count and
// per-order preference), the shop button with its free-offer badge refreshed
// every 15 s, the toast, the banner off on arrival, and the menu button back
// to the restaurant with its interstitial chance.
class GamePlayState final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* kMenuPlacement = "ClickMenuBtn";
  static constexpr const char* kCheckTaskSuffix = "CheckTask";
  static constexpr float kToastSeconds = 1.333f;
  static constexpr float kShopBadgeSeconds = 15.f;
  // The two free daily offers that light the shop badge.
  static constexpr const char* kFreeOffer = AdPlacements::GetFree;
  static constexpr const char* kEnergyChestOffer = AdPlacements::EnergyChest;

  static GamePlayState* Current();

  int totalTask = 0;
  bool ignoreLoopTutorial = false;
  engine::GameObject* notification = nullptr;
  engine::GameObject* handTutorial = nullptr;
  engine::GameObject* taskNotification = nullptr;        // badge on the order button
  engine::ui::Text* totalTaskText = nullptr;             // its count
  engine::GameObject* dailyOfferNotification = nullptr;  // badge on the shop button
  float timeStamp = 0.f;                                 // game time of the last shop-badge refresh

  // Tutorials stop the screen's pointing hand while they point themselves.
  void IgnoreLoopTutorial(bool ignore);
  void CheckTaskNotification();
  void CheckShopNotification();
  void OnClickTaskBtn();
  void OnClickShopBtn();
  void ShowNotification(const std::string& text);
  void OnClickMenuBtn();
  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void GoBack();
  // Points at the first fridge with drops left while the player is new.
  engine::Routine HandLoop();
  void BuildButtons();
  bool subscribed_ = false;
};

}  // namespace mk
