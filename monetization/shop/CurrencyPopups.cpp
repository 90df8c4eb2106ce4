/*
 * Builds and runs two popups that spend gems: one sells energy for gems or for a video, the other
 * swaps gems for coins along a slider. Each Spawn lays out the widgets, binds their clicks to the
 * panel and keeps pointers to those that later methods refresh. Balances live in DataController,
 * so a gem purchase checks them there, writes them back and then announces the change. A video
 * runs through ShowVideoFor into VideoReward. Both ways of getting energy clear actionAfterClose
 * before closing, because OnClickClose reads it to decide whether another offer follows.
 */
#include "monetization/shop/CurrencyPopups.h"

#include <algorithm>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/services/ProgressionServices.h"
#include "core/services/TutorialService.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "monetization/StoreServices.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/shop/AdQuota.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

// Without a message bus the balance change still stands; it just goes unannounced.
void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

// Goes through the top bar found in the scene, so nothing opens where there is none.
void OpenGemShop() {
  if (auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>()) {
    topBar->OnClickOpenShop("GemsShop", false);
  }
}

Pack OneEntry(const std::string& key, const std::string& value) {
  Pack pack;
  pack.Items = {{key, value}};
  return pack;
}

AdsController* Ads() { return AdsController::Instance(); }

}  // namespace

// The shift doubles 5 for each earlier purchase: after 3 it is 5 << 3 = 40. From 6 on the price
// stays at 320, which is 5 << 6, so the cap joins the curve without a jump and keeps the shift
// small. A negative count is priced as 0, since a negative shift is undefined.
int BuyEnergyController::PriceFor(int boughtToday) {
  if (boughtToday < 0) boughtToday = 0;
  return boughtToday >= 6 ? 320 : 5 << boughtToday;
}

BuyEnergyController* BuyEnergyController::Spawn() {
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_energy_title", "More energy"), {900.f, 900.f}, true);
  auto* panel = view.root->AddComponent<BuyEnergyController>();
  engine::ui::factory::MakeImage(view.panel, "EnergyIcon", DisplayItem::kIconAtlas, "icon_Energy",
                                 {0.5f, 0.5f}, {0.f, 200.f}, {220.f, 220.f});
  popup::Label(view.panel, "Amount", "+" + std::to_string(kEnergyForGems), 64.f, {0.f, 40.f}, {600.f, 90.f});
  auto* buy = popup::Button(view.panel, "BtnGem", "", "btn_green", {-200.f, -200.f}, {340.f, 130.f});
  panel->txtGem =
      popup::Label(buy->gameObject(), "TxtGem", "", 52.f, {0.f, 0.f}, {320.f, 120.f}, engine::Color::White());
  popup::Bind<BuyEnergyController>(buy, panel, [](BuyEnergyController& p) { p.OnBtngemClick(); });

  // The video and wait buttons share one position; SetUpVideoButton keeps exactly one of them
  // active.
  auto* watch = popup::Button(view.panel, "WatchAdsBtn", popup::Tr("txt_watch_energy", "+20 Video"),
                              "btn_blue", {200.f, -200.f}, {340.f, 130.f});
  popup::Bind<BuyEnergyController>(watch, panel, [](BuyEnergyController& p) { p.ClickWatchAd(); });
  panel->watchAdsBtn = watch->gameObject();
  auto* wait = popup::Button(view.panel, "WaitBtn", "", "btn_gray", {200.f, -200.f}, {340.f, 130.f});
  // This button never takes a click; it only carries the countdown text.
  wait->interactable = false;
  panel->waitBtn = wait->gameObject();
  panel->countDownText = popup::Label(panel->waitBtn, "CountDownText", "", 44.f, {0.f, 0.f}, {320.f, 120.f},
                                      engine::Color::White());
  panel->freeQuotaLeft = popup::Label(view.panel, "FreeQuotaLeft", "", 36.f, {200.f, -310.f}, {340.f, 60.f});
  popup::Bind<BuyEnergyController>(view.close, panel, [](BuyEnergyController& p) { p.OnClickClose(); });
  panel->OnShow(PanelType::none);
  return panel;
}

void BuyEnergyController::Start() {
  BasePanel::Start();
  auto* data = DataController::Existing();
  // The price is fixed once per popup, from the purchases already counted; without save data it is
  // the first price, 5.
  cost = PriceFor(data && data->gameData ? data->gameData->BuyEnergyByGem : 0);
  if (txtGem) txtGem->text = "x" + std::to_string(cost);
  SetUpVideoButton();
  if (data && !data->IsDoneTutorial(kFirstBuyTutorial)) {
    // The guided first purchase belongs to the tutorials, which draw it over this popup.
    data->AddDoneTutorial(kFirstBuyTutorial);
    // Keeps OnClickClose from following the guided purchase with another offer.
    isTutorial = true;
    Service<TutorialService>::Get().Create(kFirstBuyTutorial);
  }
}

// Chooses between the video button and the wait button. While no video can play it starts
// VideoCountdown, which calls back here at its end, so the two keep checking until a video is
// available.
void BuyEnergyController::SetUpVideoButton() {
  auto* ads = Ads();
  const bool can = ads && ads->CanShowAds(adsName) && ads->IsRewardVideoAdsReady();
  if (watchAdsBtn) watchAdsBtn->SetActive(can);
  if (waitBtn) waitBtn->SetActive(!can);
  if (freeQuotaLeft) freeQuotaLeft->text = std::to_string(AdsQuotaLeft(adsName));
  if (can) {
    FirebaseServiceController::Instance()->LogAdsShow(adsName);
  } else {
    StartCoroutine(VideoCountdown());
  }
}

// Reads the cooldown once and counts a local copy down: from 3 the label shows the clock text of
// 2, 1 and 0, a second apart. With no cooldown running, something else blocks the video, so the
// label says there is none.
engine::Routine BuyEnergyController::VideoCountdown() {
  int n = AdsCooldownSeconds(adsName);
  if (n <= 0 && countDownText) countDownText->text = popup::Tr("txt_no_video", "No video");
  while (n > 0) {
    --n;
    if (countDownText) countDownText->text = OfferTime::ClockText(n);
    co_await engine::WaitForSecondsRealtime{1.f};
  }
  // When there is no cooldown to count, this pause is the only wait between this routine and
  // SetUpVideoButton starting each other again.
  co_await engine::WaitForSeconds{1.25f};
  SetUpVideoButton();
}

void BuyEnergyController::OnBtngemClick() {
  auto* data = DataController::Existing();
  // The closing check keeps a second click during the close from charging twice.
  if (!data || !data->gameData || IsClosing()) return;
  // Too few gems leads to the gem shop and leaves this popup open; the flag then stops
  // OnClickClose from opening the shop a second time.
  if (data->Gem() < cost) {
    OpenGemShop();
    isClickOpenShop = true;
    return;
  }
  data->SetGem(data->Gem() - cost);
  auto* firebase = FirebaseServiceController::Instance();
  firebase->LogSpend("gem", cost, "gem_spend_energy_buy");
  Announce();
  data->AddEnergy(kEnergyForGems, false);
  // Raises the next popup's price: a count going from 0 to 1 moves it from 5 to 10.
  data->gameData->BuyEnergyByGem += 1;
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(6, 1);  // energy bought with gems
  // Saved after gems, energy and purchase count have all changed, so one save holds the whole
  // purchase.
  data->SaveData(false);
  // "202_4_5" is the energy item worth 100: the popup shows it, the energy was added above.
  RewardPanelController::Spawn(OneEntry("202_4_5", "1"));
  firebase->LogEarn("energy", kEnergyForGems, "energy_earn_gem");
  actionAfterClose = false;
  OnClickClose();
}

void BuyEnergyController::ClickWatchAd() {
  auto* ads = Ads();
  if (!ads || hasClaimReward) return;
  ShowVideoFor(*this, adsName, &BuyEnergyController::VideoReward);
}

// Started by ShowVideoFor when the video pays. The claim flag stays set, since the popup closes at
// the end and ClickWatchAd must not start another video meanwhile.
engine::Routine BuyEnergyController::VideoReward() {
  co_await engine::WaitForSeconds{0.15f};
  hasClaimReward = true;
  if (watchAdsBtn) watchAdsBtn->SetActive(false);
  if (waitBtn) waitBtn->SetActive(true);
  if (auto* ads = Ads()) ads->OnWatchAdsCompleted(adsName);
  auto* data = DataController::Existing();
  if (data) {
    data->AddEnergy(kEnergyForVideo, false);
    data->SaveData(false);
  }
  RewardPanelController::Spawn(OneEntry("Energy", std::to_string(kEnergyForVideo)));
  FirebaseServiceController::Instance()->LogEarn("energy", kEnergyForVideo, "energy_earn_ads");
  actionAfterClose = false;
  OnClickClose();
}

void BuyEnergyController::OnClickClose() {
  if (IsClosing()) return;
  Close();
  auto* data = DataController::Existing();
  // Another offer follows only if it was requested through actionAfterClose, the player is at
  // level 5 or above, this was not the guided purchase, and the gem shop was not already opened
  // from here.
  if (!actionAfterClose || !data || data->Level() < 5 || isTutorial || isClickOpenShop) return;
  // The starter pack leads when its icon is on screen and it is on sale; otherwise the gem shop.
  if (engine::SceneManager::FindObjectOfType<StarterPackIcon>() && StarterPackIcon::IsStarterPackActive()) {
    StarterPackIcon::OnClick();
  } else {
    OpenGemShop();
  }
}

CashExchangeController* CashExchangeController::Spawn() {
  namespace ui = engine::ui::factory;
  using engine::art::kInterfaceAtlas;
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_exchange_title", "Exchange"), {900.f, 820.f}, true);
  auto* panel = view.root->AddComponent<CashExchangeController>();
  ui::MakeImage(view.panel, "GemIcon", DisplayItem::kIconAtlas, "icon_Gem", {0.5f, 0.5f}, {-220.f, 170.f},
                {150.f, 150.f});
  ui::MakeImage(view.panel, "CoinIcon", DisplayItem::kIconAtlas, "icon_gold", {0.5f, 0.5f}, {220.f, 170.f},
                {150.f, 150.f});
  popup::Label(view.panel, "Arrow", "→", 80.f, {0.f, 170.f}, {140.f, 120.f});
  panel->txtGem = popup::Label(view.panel, "TxtGem", "1", 56.f, {-220.f, 50.f}, {300.f, 80.f});
  panel->txtCash = popup::Label(view.panel, "TxtCash", "25", 56.f, {220.f, 50.f}, {300.f, 80.f});

  auto* track = ui::MakeImage(view.panel, "Slider", kInterfaceAtlas, "bar_bg", {0.5f, 0.5f}, {0.f, -70.f},
                              {640.f, 44.f});
  track->type = engine::ui::Image::Type::Sliced;
  panel->Slider = track->gameObject()->AddComponent<engine::ui::Slider>();
  auto* fill = ui::MakeImage(track->gameObject(), "Fill", kInterfaceAtlas, "bar_fill", {0.f, 0.f}, {}, {});
  fill->type = engine::ui::Image::Type::Sliced;
  panel->Slider->fillRect = fill->rectTransform();
  panel->Slider->handleRect = ui::MakeImage(track->gameObject(), "Handle", kInterfaceAtlas, "slider_handle",
                                            {0.f, 0.5f}, {}, {70.f, 70.f})
                                  ->rectTransform();
  panel->Slider->tint = false;
  engine::Ref<CashExchangeController> self(panel);
  // The listener holds a Ref instead of the raw pointer, so a slider change after the panel is
  // gone does nothing.
  panel->Slider->onValueChanged.AddListener([self](float t) {
    if (auto* p = self.Get()) p->OnValueChange(t);
  });

  auto* convert = popup::Button(view.panel, "BtnConvert", popup::Tr("txt_exchange", "Exchange"), "btn_green",
                                {0.f, -240.f}, {400.f, 130.f});
  popup::Bind<CashExchangeController>(convert, panel,
                                      [](CashExchangeController& p) { p.OnBtnExchangeClick(); });
  panel->BtnConvert = convert->gameObject();
  // Lies exactly over the green button; SetUp shows the gray one when there are no gems to
  // exchange.
  auto* gray = popup::Button(view.panel, "BtnConvertGray", popup::Tr("txt_exchange", "Exchange"), "btn_gray",
                             {0.f, -240.f}, {400.f, 130.f});
  gray->interactable = false;
  panel->BtnConvertGray = gray->gameObject();
  popup::Bind<CashExchangeController>(view.close, panel, [](CashExchangeController& p) { p.OnClickClose(); });
  panel->OnShow(PanelType::none);
  // Must follow the layout, because it fills the slider, labels and buttons created above.
  panel->SetUp();
  return panel;
}

// Returns the popup to a choice of 1 gem against the current balance. With no gems it still shows
// 1 gem for 25 coins, but the slider is locked and the gray button shows.
void CashExchangeController::SetUp() {
  auto* data = DataController::Existing();
  const int gems = data && data->gameData ? data->Gem() : 0;
  // Bounds the range at both ends: 2,500 gems give 1000, a negative balance gives 0.
  MaxGem = std::min(std::max(gems, 0), kMostGems);
  MinGem = 1;
  if (Slider) {
    Slider->interactable = MaxGem > 0;
    // The slider runs from 0 to 1, so one gem sits at 1 / MaxGem: with 40 gems, at 0.025.
    Slider->SetValue(MaxGem > 0 ? 1.f / static_cast<float>(MaxGem) : 1.f, false);
  }
  if (BtnConvertGray) BtnConvertGray->SetActive(gems <= 0);
  if (BtnConvert) BtnConvert->SetActive(gems > 0);
  CurrentGem = 1;
  ShowAmounts();
}

void CashExchangeController::OnValueChange(float t) {
  if (MaxGem <= 0) {
    if (Slider) Slider->SetValue(1.f, false);
    return;
  }
  t = std::clamp(t, 0.f, 1.f);
  // Truncates to whole gems: with 40 gems, 0.5 gives 20, 0.99 gives 39, and 0.01 gives 0, which is
  // raised to MinGem. Only the far end reaches all 40.
  CurrentGem = t <= 0.f ? MinGem : std::max(MinGem, static_cast<int>(t * static_cast<float>(MaxGem)));
  ShowAmounts();
}

void CashExchangeController::ShowAmounts() {
  if (txtGem) txtGem->text = std::to_string(CurrentGem);
  if (txtCash) txtCash->text = std::to_string(CurrentGem * kCoinsPerGem);
}

void CashExchangeController::OnBtnExchangeClick() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  // The slider's choice is re-checked against the gems now (they may have changed while the popup was open).
  if (CurrentGem < 1 || CurrentGem > data->Gem()) {
    SetUp();
    return;
  }
  // Both balances are written before Announce, so listeners see the finished exchange. Exchanging
  // 30 of 40 gems leaves 10 and adds 750 coins.
  data->SetGem(data->Gem() - CurrentGem);
  data->SetGold(data->Gold() + CurrentGem * kCoinsPerGem);
  Announce();
  auto* firebase = FirebaseServiceController::Instance();
  firebase->LogSpend("gem", CurrentGem, "gem_spend_coin_convert");
  firebase->LogEarn("coin", CurrentGem * kCoinsPerGem, "coin_earn_gem_convert");
  // The spent gems lower the maximum, so the slider range and the choice are worked out again.
  SetUp();
}

}  // namespace mk
