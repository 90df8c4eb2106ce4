#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/data/TableRecords.h"
#include "core/segment/AdPlacements.h"
#include "core/store/PreferenceKeys.h"
#include "core/timers/ITimer.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine::ui {
class Text;
}

namespace mk {

// One of the six item offers of the shop's items tab: slot 0 for a video,
// slots 1 and 2 for gems, 3 to 5 for coins, each with a limited stock.
class ItemFreebiesElement final : public engine::Component {
 public:
  enum Currency { Coin = 0, Gem = 1, Ad = 2 };
  enum ButtonIndex { BtnCoin = 0, BtnGem = 1, BtnAd = 2, BtnWait = 3 };

  int slot = 0;
  std::optional<ShopItemConfig> itemData;
  int currency = Coin;
  std::string adsName = AdPlacements::FreeItem;
  engine::ui::Text* amountLeft = nullptr;
  engine::GameObject* boxLimit = nullptr;
  engine::ui::Text* countDownText = nullptr;
  std::array<engine::GameObject*, 4> purchaseBtns{};
  bool hasClaimReward = false;

  static std::string ItemKey(int slot) { return PreferenceKeys::ActiveFreebies(slot); }
  static std::string RemainKey(int slot) { return PreferenceKeys::ActiveFreebiesRemain(slot); }

  void Init(const ShopItemConfig& row, int currencyIn);
  void SetUpData();
  int Remaining() const;
  void OnClickPurchaseBtn();
  void ClickWatchAd();
  void ResetAdsCoolDown();
  void OnClickInfoBtn();

 private:
  void ShowReward();
  engine::Routine OnEarnReward();
};

// Draws the six offers from "Shop_Item_Config", keeps them in the preference
// store, draws anew after local noon and after the day changes, and sells a
// fresh draw for 20 gems or a video.
class ItemFreebiesController final : public engine::Component, public ITimer {
 public:
  static constexpr const char* kTimeStampKey = "freebies_timestamp";
  static constexpr const char* kVersionKey = "reset_freebies";
  static constexpr int kVersion = 11;
  static constexpr int kRefreshGems = 20;
  static constexpr std::array<int, 6> currencies = {2, 1, 1, 0, 0, 0};

  std::string adsName = AdPlacements::ShopRefresh;
  std::array<ItemFreebiesElement*, 6> itemElements{};
  engine::GameObject* watchAdsBtn = nullptr;
  engine::GameObject* getFreeText = nullptr;
  engine::GameObject* adsCountDownText = nullptr;
  engine::ui::Text* refreshQuotaLeft = nullptr;
  engine::ui::Text* refreshtxtLeft = nullptr;
  bool hasClaimReward = false;

  // A draw is due: fewer than six stored offers, another day, or a morning
  // draw seen in the afternoon.
  static bool DrawDue(int storedSlots, double lastDraw, double now);

  void GenerateItems();
  void SetUpData();
  void OnClickRefreshItemList();
  void ClickWatchAd();
  void RefreshItemList();
  void OnTick() override;
  void OnAddTime(int) override {}

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine OnEarnReward();
};

}  // namespace mk
