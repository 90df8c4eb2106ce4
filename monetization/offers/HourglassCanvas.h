#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monetization/store/Pack.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Text;
}

namespace mk {

class PackController;

// The hourglass offer: time-skip items for real money. A pack not bought yet
// grants twice its catalogue amount; the first hour after the offer first
// appeared its description counts down.
class HourglassCanvas final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "HourglassCanvas";
  static constexpr const char* kStartKey = "time_hourglass_start";
  static inline const std::vector<std::string> kProducts = {"com.marigold.kitchen.hourglass1",
                                                            "com.marigold.kitchen.hourglass2",
                                                            "com.marigold.kitchen.hourglass3"};

  std::vector<engine::Ref<PackController>> packControllers;
  std::vector<engine::Ref<engine::ui::Text>> textAmount;
  engine::Ref<engine::ui::Text> textDescription;
  double originPackLifeTime = 3600;
  double packLifeTime = 0;

  static HourglassCanvas* Spawn();
  // The amount a pack grants now: twice its first entry until it is bought once.
  static int AmountFor(const std::string& productId);
  static std::string CountdownLine(double secondsLeft);
  // The pack a purchase grants, as the offer shows it: the catalogue pack
  // with the amount of AmountFor. Registered with the purchase grant, so a
  // purchase delivered after a stop grants the same.
  static std::optional<Pack> PackNow(const std::string& productId);
  static void RegisterProducts();

  void SetUpAmountItem();
  void OnCompletePurchase();
  void OnClickClose() override;

 protected:
  void Start() override;

 private:
  void Open(bool recompute);
  engine::Routine Countdown();
  engine::RoutineHandle countDown_;
};

}  // namespace mk
