#pragma once

#include <string>

#include "core/segment/AdPlacements.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace mk {

// The day of the year now (1 to 366): once-a-day takes are marked with it.
int TodayDayOfYear();
// Seconds from now to the next local midnight.
double SecondsToMidnight();

// Free gems or coins for a rewarded video; the amount offered is rolled once
// and kept until it is taken (and anew at midnight).
class GemCoinShopElement final : public engine::Component {
 public:
  int rewardValueMin = 5;
  int rewardValueMax = 11;
  std::string adsName = AdPlacements::Gem;
  std::string itemId = "Gem";
  engine::GameObject* watchAdsBtn = nullptr;
  engine::GameObject* waitBtn = nullptr;
  engine::ui::Text* countDownText = nullptr;
  engine::ui::Text* rewardValueText = nullptr;
  engine::ui::Text* freeQuotaLeft = nullptr;
  bool hasClaimReward = false;

  std::string RewardKey() const { return adsName + "reward_value"; }
  void SetUpData();
  void ClickWatchAd();
  void RewardValueReset();

 protected:
  void Start() override;

 private:
  engine::Routine OnEarnReward();
  engine::Routine PackCountdown();
};

// Coins for gems; it needs the open shop.
class CashPackController final : public engine::Component {
 public:
  int cost = 10;
  int reward = 260;
  engine::GameObject* icon = nullptr;

  void OnBtnBuyClick();
};

// A box bought with coins at a price that rises by 15 with each one bought.
class BoxesShopElement final : public engine::Component {
 public:
  static constexpr int kPriceStep = 15;
  std::string boxId;
  engine::ui::Text* costText = nullptr;

  static std::string CountKey(const std::string& boxId) { return "box_shop_timestamp" + boxId; }
  int Price() const;
  void SetUpData();
  void OnClickPurchaseBtn();

 protected:
  void Start() override { SetUpData(); }
};

// A daily supply: an item taken once per calendar day, for free, for a video,
// for coins or for 10 gems.
class DailyOfferElement final : public engine::Component {
 public:
  static constexpr int kGemPrice = 10;
  std::string adsName;
  std::string itemId;
  bool isAdsReward = false;
  engine::GameObject* claimBtn = nullptr;
  engine::GameObject* disableBtn = nullptr;
  engine::GameObject* gemBtn = nullptr;
  engine::ui::Text* countDownText = nullptr;
  bool hasClaimReward = false;

  // Not taken today: its preference holds another day of the year.
  static bool IsOfferActive(const std::string& name);

  void SetUpData();
  void OnClickInfoBtn();
  void OnClickCoinBtn(int cost);
  void OnClickFreeBtn();
  void ClickWatchAd();
  void OnBtnGemClick();

 protected:
  void Start() override { SetUpData(); }

 private:
  void Take(bool countMission);
  engine::Routine DelayedTake();
};

}  // namespace mk
