#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/messaging/Message.h"
#include "core/store/PreferenceKeys.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Text;
}

namespace mk {

// The starter offer: one of two store packs for players above level 2 who
// bought neither. The first pack is offered for its life time from the first
// show; then the second, in windows of its life time from the same stamp.
class StarterPackIcon final : public engine::Component, public IMessageHandle {
 public:
  static constexpr const char* kObjectName = "StarterPackIcon";
  static constexpr int kFirstLevel = 3;  // the offer is for sale from this level on
  static constexpr const char* kShouldOpenKey = PreferenceKeys::should_open_starter;
  static inline const std::array<std::string, 2> kPackIds = {"com.marigold.kitchen.starter1",
                                                             "com.marigold.kitchen.starter2"};
  static constexpr std::array<int, 2> kSaleValues = {75, 90};

  std::array<std::string, 2> packIds = kPackIds;
  engine::Ref<engine::ui::Text> saleText, coundownText;
  engine::GameObject* icon = nullptr;  // the object shown or hidden
  double packLifeTime = 0;
  bool isInMergePlay = false;

  static bool IsStarterPackActive();
  // 0 until the first pack's life time since the first show has passed, then 1.
  static int GetActivePack();
  // The seconds left in the current pack's window at `now`.
  static double RemainingLifeTime(int pack, double now);
  // Opens the current pack's panel; `onClose` runs when it goes.
  static void OnClick(std::function<void()> onClose = {});
  static void CheckOpenPanelStater();

  // The icon under `parent` (a hub side panel) at `position`.
  static StarterPackIcon* Spawn(engine::GameObject* parent, engine::Vec2 position, bool mergeCopy);

  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Setup();
  engine::Routine Countdown();
  bool subscribed_ = false;
};

// A pack panel's remaining-time label, recomputed from the pack's stamp
// whenever it is enabled; it never writes the stamp.
class PackCountDown final : public engine::Component {
 public:
  std::string packId = "com.marigold.kitchen.coinpack1";
  bool shouldResetPackCountdown = false;
  engine::Ref<engine::ui::Text> coundownText;
  engine::GameObject* countDownRoot = nullptr;
  double packLifeTime = 0;

  static double Remaining(const std::string& packId, bool repeat, double now);

 protected:
  void OnEnable() override;

 private:
  engine::Routine Countdown();
};

// The panel of one starter pack: its contents, the discount, the countdown
// and the store button.
class StarterPackPanel final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "StarterPackPanel";
  std::string packId;
  std::function<void()> onClose;

  static StarterPackPanel* Spawn(int pack, std::function<void()> onClose);
  void OnClickClose() override;

 protected:
  void OnDestroy() override;
};

}  // namespace mk
