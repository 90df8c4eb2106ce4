/*
 * Runs the offers on the shop's tiles: videos for gems or coins, coins for gems, boxes with a
 * rising price and supplies taken once a day. Each purchase checks its conditions first, then
 * changes the balances or queues the item, and only then shows the reward. Balances and queued
 * items go through DataController, while rolled amounts, box counts and the day of the last take
 * live in the preference store, from which the tiles redraw themselves. Video rewards are not
 * given on the click but in a routine handed to ShowVideoFor.
 */
#include "monetization/shop/ShopElements.h"

#include <chrono>
#include <cmath>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "monetization/AdsController.h"
#include "monetization/shop/AdQuota.h"
#include "monetization/shop/ShopPanelController.h"
#include "platform/LocalClock.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "ui/chain/ListItemInfoPanelController.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
// Can be null, so callers test it before use and treat a missing controller as no video available.
AdsController* Ads() { return AdsController::Instance(); }

// A moment of grace after a cooldown or midnight before the video offer is set up again.
constexpr float kCooldownSettleSeconds = 1.25f;

// Tells listeners that a balance or the item queue has changed; without a message manager it does
// nothing.
void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

// Wraps a single reward as a pack because that is what the reward panel takes. Only the item list
// is filled, with the amount as text.
Pack OneEntry(const std::string& key, int value) {
  Pack pack;
  pack.Items = {{key, std::to_string(value)}};
  return pack;
}

// Uses the data controller without a check, so callers must have made sure that it exists. Saving
// is also left to them.
void QueueItem(const std::string& id) {
  IngameItemData item;
  item.ID = id;
  item.ITEM_STATUS = ITEM_STATUS::NONE;
  DataController::Instance()->AddItemInQueue(item, false);
}

}  // namespace

// Rounds the day number down and moves to the next day: at 200000 the day is 2, the next one
// starts at 259200, and 59200 seconds remain. Exactly at midnight the result is a full 86400,
// never 0.
double SecondsToMidnight() {
  const double now = ToolHelper::ConvertToUnixTimeNow();
  return (std::floor(now / 86400.0) + 1.0) * 86400.0 - now;
}

int TodayDayOfYear() {
  using namespace std::chrono;
  const auto today = floor<days>(engine::LocalClock::Current().Now());
  const year_month_day date{today};
  // The added 1 makes 1 January day 1; 1 March is day 60, or 61 in a leap year.
  return (sys_days{date} - sys_days{date.year() / January / 1}).count() + 1;
}

// --- GemCoinShopElement -----------------------------------------------------

void GemCoinShopElement::Start() {
  if (!rewardValueText) return;
  SetUpData();
  // A cooldown from an earlier visit may still be running, so its countdown is picked up again
  // here.
  if (auto* ads = Ads(); ads && ads->HasCooldown(adsName))
    StartCoroutine(CountDownAdsCooldown(*this, kCooldownSettleSeconds));
  StartCoroutine(PackCountdown());
}

// Separates two reasons for no video. During a cooldown the waiting button replaces the watch
// button; with no quota or no video ready, the watch button stays visible but cannot be pressed.
void GemCoinShopElement::SetUpData() {
  auto* ads = Ads();
  const bool can = ads && ads->CanShowAds(adsName) && ads->IsRewardVideoAdsReady();
  const bool cooling = ads && ads->HasCooldown(adsName);
  if (freeQuotaLeft) {
    // Hides the frame together with the number.
    if (auto* parent = freeQuotaLeft->gameObject()->parent()) parent->SetActive(can);
    freeQuotaLeft->text = std::to_string(AdsQuotaLeft(adsName));
  }
  if (watchAdsBtn) {
    watchAdsBtn->SetActive(!cooling);
    if (auto* button = watchAdsBtn->GetComponent<engine::ui::Button>()) button->interactable = can;
  }
  if (waitBtn) waitBtn->SetActive(cooling);
  // Zero means that nothing has been rolled yet. Any other value is shown again, so reopening the
  // shop does not change the offer.
  const int stored = Prefs().GetInt(RewardKey(), 0);
  if (stored != 0) {
    if (rewardValueText) rewardValueText->text = std::to_string(stored);
  } else {
    RewardValueReset();
  }
  if (can) FirebaseServiceController::Instance()->LogAdsShow(adsName);
}

void GemCoinShopElement::RewardValueReset() {
  // An empty range offers its minimum.
  const int value = rewardValueMax > rewardValueMin ? engine::Random::Range(rewardValueMin, rewardValueMax)
                                                    : rewardValueMin;
  Prefs().SetInt(RewardKey(), value);
  if (rewardValueText) rewardValueText->text = std::to_string(value);
}

void GemCoinShopElement::ClickWatchAd() {
  auto* ads = Ads();
  if (!ads || hasClaimReward) return;
  // Nothing is granted here; OnEarnReward is passed along as the routine that pays out.
  ShowVideoFor(*this, adsName, &GemCoinShopElement::OnEarnReward);
}

engine::Routine GemCoinShopElement::OnEarnReward() {
  co_await engine::WaitForSeconds{0.15f};
  hasClaimReward = true;
  if (watchAdsBtn) watchAdsBtn->SetActive(false);
  if (waitBtn) waitBtn->SetActive(true);
  if (auto* ads = Ads()) ads->OnWatchAdsCompleted(adsName);
  StartCoroutine(CountDownAdsCooldown(*this, kCooldownSettleSeconds));
  // Read before RewardValueReset further down replaces it, so the player receives the amount that
  // was on show and not the next one.
  const int amount = Prefs().GetInt(RewardKey(), rewardValueMin);
  RewardGrantOptions options;
  options.NamedKeys = {"Coin", "Gem"};
  options.EarnLog = {{"coin", "gem_earn_dailyShop"}, {"gem", "gem_earn_dailyShop"}};
  options.ValueItemEarnLog = {{"coin", "gem_earn_dailyShop"}, {"gem", "gem_earn_dailyShop"}};
  options.Save = RewardGrantOptions::SaveMode::Save;
  RewardGrantHelper::GrantRewards({{itemId, amount}}, options);
  RewardPanelController::Spawn(OneEntry(itemId, amount));
  RewardValueReset();
  if (auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>()) topBar->CheckNotification();
}

// Waits for midnight in real time, plus the short grace that also absorbs the rounding of the wait
// to float. SetUpData alone would keep the stored amount, so the new roll needs its own call.
engine::Routine GemCoinShopElement::PackCountdown() {
  co_await engine::WaitForSecondsRealtime{static_cast<float>(SecondsToMidnight())};
  co_await engine::WaitForSeconds{kCooldownSettleSeconds};
  ResetAdsCooldown(adsName);
  RewardValueReset();
  SetUpData();
}

// --- CashPackController -----------------------------------------------------

void CashPackController::OnBtnBuyClick() {
  auto* data = DataController::Instance();
  auto* shop = ShopPanelController::Open();
  if (!data || !data->gameData || !shop) return;
  // With too few gems nothing is charged and the player is taken to the gems tab.
  if (data->Gem() < cost) {
    shop->ChooseShopElement("GemsShop");
    return;
  }
  data->SetGem(data->Gem() - cost);
  data->SetGold(data->Gold() + reward);
  Announce();
  if (auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>()) {
    engine::Vec2 from = icon ? icon->transform().position() : engine::Vec2{};
    // Scatters the starting point by up to one unit each way, so repeated purchases do not start
    // from the same point.
    from.x += engine::Random::Range(-1.f, 1.f);
    from.y += engine::Random::Range(-1.f, 1.f);
    topBar->SpawnEarnGoldEffect(from, reward);
  }
  shop->actionAfterClose = false;
}

// --- BoxesShopElement ---------------------------------------------------------

int BoxesShopElement::Price() const {
  // A box with a cost of 40 that was bought three times costs 40 + 3 * 15 = 85. A missing row or a
  // negative cost counts as 0, and so does a negative count.
  auto* data = DataController::Instance();
  const auto* row = data ? data->GetItemDataBase(boxId) : nullptr;
  const int base = row ? std::max(row->Cost, 0) : 0;
  return base + kPriceStep * std::max(Prefs().GetInt(CountKey(boxId), 0), 0);
}

void BoxesShopElement::SetUpData() {
  if (costText) costText->text = std::to_string(Price());
}

void BoxesShopElement::OnClickPurchaseBtn() {
  auto* data = DataController::Instance();
  // Without this check an unknown id would cost 0 at first, as Price finds no row for it.
  if (!data || !data->gameData || !data->GetItemDataBase(boxId)) return;
  // Taken once, before the count goes up, so the check, the charge and the log use the same
  // number.
  const int price = Price();
  if (data->Gold() < price) {
    if (auto* shop = ShopPanelController::Open()) shop->ChooseShopElement("CoinShop");
    return;
  }
  data->SetGold(data->Gold() - price);
  FirebaseServiceController::Instance()->LogSpend("coin", price, "coin_spend_box_buy");
  QueueItem(boxId);
  Prefs().SetInt(CountKey(boxId), Prefs().GetInt(CountKey(boxId), 0) + 1);
  // The box and its new count are saved together.
  data->SaveData(false);
  Announce();
  RewardPanelController::Spawn(OneEntry(boxId, 1));
  if (auto* shop = ShopPanelController::Open()) shop->actionAfterClose = false;
  // The count has risen, so the button now shows a price 15 higher.
  SetUpData();
}

// --- DailyOfferElement --------------------------------------------------------

bool DailyOfferElement::IsOfferActive(const std::string& name) {
  // The default of -1 matches no day of the year, so an offer that was never taken is open.
  return Prefs().GetInt(name, -1) != TodayDayOfYear();
}

void DailyOfferElement::SetUpData() {
  if (gemBtn) gemBtn->SetActive(false);
  const bool active = IsOfferActive(adsName);
  if (disableBtn) disableBtn->SetActive(!active);
  if (claimBtn) claimBtn->SetActive(active);
  auto* ads = Ads();
  // An open video offer without a ready video swaps its claim button for the gem button, so it can
  // still be had today.
  if (active && isAdsReward && !(ads && ads->IsRewardVideoAdsReady())) {
    if (gemBtn) gemBtn->SetActive(true);
    if (disableBtn) disableBtn->SetActive(true);
    if (claimBtn) claimBtn->SetActive(false);
  }
  if (active) FirebaseServiceController::Instance()->LogAdsShow(adsName);
  // Shows the stock of one, as 1 or 0 left, rather than a time.
  if (countDownText) countDownText->text = (active ? "1 " : "0 ") + popup::Tr("txt_shop_left", "left");
}

void DailyOfferElement::OnClickInfoBtn() { ListItemInfoPanelController::Spawn(itemId, nullptr); }

void DailyOfferElement::OnClickCoinBtn(int cost) {
  auto* data = DataController::Instance();
  // The day's mark is tested before the charge, because OnClickFreeBtn returns silently for a
  // taken offer and the coins would be gone.
  if (!data || !data->gameData || cost < 0 || data->Gold() < cost || !IsOfferActive(adsName)) return;
  data->SetGold(data->Gold() - cost);
  FirebaseServiceController::Instance()->LogSpend("coin", cost, "coin_spend_dailyOffer");
  Announce();
  OnClickFreeBtn();
}

void DailyOfferElement::OnClickFreeBtn() {
  if (!IsOfferActive(adsName)) return;
  Take(true);
}

// The common end of all ways to take a supply. It does not test whether the offer is still open;
// its callers do that.
void DailyOfferElement::Take(bool countMission) {
  auto* data = DataController::Instance();
  if (!data || !data->gameData) return;
  // The free take (or the one for coins) of the daily crate counts for its mission.
  if (countMission && itemId == "205_7_2") {
    Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(2, 1);
  }
  QueueItem(itemId);
  // Marked before SetUpData runs, so that the tile redraws itself as taken.
  Prefs().SetInt(adsName, TodayDayOfYear());
  data->SaveData(false);
  RewardPanelController::Spawn(OneEntry(itemId, 1));
  SetUpData();
  if (auto* shop = ShopPanelController::Open()) {
    shop->actionAfterClose = false;
    // One supply fewer is open now, so the badge on the tab has to be worked out again.
    shop->CheckPigNotification();
  }
}

void DailyOfferElement::ClickWatchAd() {
  auto* ads = Ads();
  if (!ads || hasClaimReward || !IsOfferActive(adsName)) return;
  ShowVideoFor(*this, adsName, &DailyOfferElement::DelayedTake);
}

void DailyOfferElement::OnBtnGemClick() {
  auto* data = DataController::Instance();
  if (!data || !data->gameData || data->Gem() < kGemPrice || !IsOfferActive(adsName) || hasClaimReward)
    return;
  data->SetGem(data->Gem() - kGemPrice);
  // Paid with gems: a gem spend, not an ad view.
  FirebaseServiceController::Instance()->LogSpend("gem", kGemPrice, "gem_spend_dailyOffer");
  Announce();
  StartCoroutine(DelayedTake());
}

// Shared by the video and gem ways. It passes false to Take, so a crate taken like this does not
// count for the daily mission.
engine::Routine DailyOfferElement::DelayedTake() {
  co_await engine::WaitForSeconds{0.15f};
  hasClaimReward = true;
  if (!adsName.empty()) {
    if (auto* ads = Ads()) ads->OnWatchAdsCompleted(adsName);
  }
  Take(false);
  // Runs after Take has stored the day, so the shop sees this offer as taken when it arranges the
  // supplies again.
  if (auto* shop = ShopPanelController::Open()) shop->SetUpDailySupplies();
  // Lets the tile be used again on a later day; for today the stored mark already blocks it.
  hasClaimReward = false;
}

}  // namespace mk
