#pragma once

#include "core/segment/AdPlacements.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace mk {

// The energy popup: 100 energy for gems at a price that doubles with each
// purchase of the day, or 20 energy for a rewarded video. Closed without a
// purchase, it may lead on to the starter pack or the gem shop.
class BuyEnergyController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "BuyEnergyPanel";
  static constexpr int kEnergyForGems = 100;
  static constexpr int kEnergyForVideo = 20;
  static constexpr const char* kFirstBuyTutorial = "FirstBuyEnergy";

  int cost = 5;
  std::string adsName = AdPlacements::EnergyItem;
  bool actionAfterClose = false;
  bool isClickOpenShop = false;
  bool isTutorial = false;
  bool hasClaimReward = false;
  engine::ui::Text* txtGem = nullptr;
  engine::ui::Text* countDownText = nullptr;
  engine::ui::Text* freeQuotaLeft = nullptr;
  engine::GameObject* watchAdsBtn = nullptr;
  engine::GameObject* waitBtn = nullptr;

  // The price of the next purchase after `boughtToday` purchases: 5, 10, 20 … 320.
  static int PriceFor(int boughtToday);

  static BuyEnergyController* Spawn();
  void SetActionAfterClose(bool value) { actionAfterClose = value; }
  void OnBtngemClick();
  void ClickWatchAd();
  void OnBuyIapComplete() {
    actionAfterClose = false;
    OnHide();
  }
  void OnClickClose() override;

 protected:
  void Start() override;

 private:
  void SetUpVideoButton();
  engine::Routine VideoCountdown();
  engine::Routine VideoReward();
};

// Gems to coins at 25 coins a gem, up to 1,000 gems at a time, chosen with a slider.
class CashExchangeController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "CashExchangePanel";
  static constexpr int kCoinsPerGem = 25;
  static constexpr int kMostGems = 1000;

  int MaxGem = 0;
  int MinGem = 1;
  int CurrentGem = 1;
  engine::ui::Slider* Slider = nullptr;
  engine::ui::Text* txtGem = nullptr;
  engine::ui::Text* txtCash = nullptr;
  engine::GameObject* BtnConvert = nullptr;
  engine::GameObject* BtnConvertGray = nullptr;

  static CashExchangeController* Spawn();
  void SetUp();
  void OnValueChange(float t);
  void OnBtnExchangeClick();
  void OnClickClose() override { Close(); }

 private:
  void ShowAmounts();
};

}  // namespace mk
