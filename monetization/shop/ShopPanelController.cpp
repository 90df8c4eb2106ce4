/*
 * Runs the shop panel from spawn to close. Spawn stores the wanted tab and the opener, Start takes
 * a snapshot of the gems and the item queue, and the Opening coroutine does the real setup a frame
 * later. After that, data-change messages and a once-a-second tick in Update both lead to
 * UpdateTextResource. OnClickClose compares the snapshot with the current data, and a visit that
 * changed neither may be handed on to an energy popup or to the relax corner.
 */
#include "monetization/shop/ShopPanelController.h"

#include <cmath>

#include "core/data/IntroductionIds.h"
#include "core/energy/EnergyService.h"
#include "core/messaging/MessageManager.h"
#include "core/segment/AdPlacements.h"
#include "core/services/LiveEventService.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "monetization/AdsController.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/offers/RelaxCorner.h"
#include "monetization/shop/CurrencyPopups.h"
#include "monetization/shop/ShopContent.h"
#include "monetization/shop/ShopElements.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace {

constexpr double kRelaxSuggestGap = 1800.0;
constexpr float kEmptyVisitWait = 0.24f;

engine::Ref<ShopPanelController>& Current() {
  static engine::Ref<ShopPanelController> current;
  return current;
}

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

ShopPanelController* ShopPanelController::Spawn(const std::string& focus, bool showByMiniMerge) {
  auto* shop = BuildShopPanel();
  // Both fields are set before OnShow because they are read later: focusRegion by Opening,
  // isShowByMiniMerge by OnClickClose.
  shop->isShowByMiniMerge = showByMiniMerge;
  shop->focusRegion = focus;
  shop->OnShow(PanelType::none);
  // The flag stays set until OnClickClose clears it, which it does not do for a shop opened by the
  // mini merge.
  if (auto* data = DataController::Existing()) data->showPopup = true;
  Current() = shop;
  return shop;
}

ShopPanelController* ShopPanelController::Open() {
  auto* shop = Current().Get();
  // A shop that has begun to close counts as not open, even while the reference still finds it.
  return shop && !shop->IsClosing() ? shop : nullptr;
}

void ShopPanelController::Start() {
  BasePanel::Start();
  actionAfterClose = true;
  auto* data = DataController::Existing();
  // The gem and queue counts at entry are what OnClickClose compares against; without a loaded
  // save the gem count is 0.
  currentGem = data && data->gameData ? data->Gem() : 0;
  currentItemInQueue = data ? data->CountItemInQueue() : 0;
  timeStamp_ = engine::Time::time();
  StartCoroutine(Opening());
}

engine::Routine ShopPanelController::Opening() {
  co_await engine::NextFrame{};
  if (auto* hub = UIController::Current()) {
    if (auto* mini = hub->MiniDiscoveryRewards.Get()) mini->SetActive(false);
  }
  // The tab is chosen here, a frame after Start, so focusRegion must be set by then.
  if (!focusRegion.empty()) {
    ChooseShopElement(focusRegion);
  } else {
    OnTabClick(0);
  }
  if (auto* ads = AdsController::Instance()) ads->HideBannerAds();
  SetupGoldPassPack();
  SetUpDailySupplies();
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnDataChange, this);
    // Records that the subscription was made, so that closing or destroying the panel removes only
    // one that exists.
    subscribed_ = true;
  }
  // The subscription brings later changes only, so the counters are filled once by hand.
  UpdateTextResource();
  StartCoroutine(MidnightCountdown());
  CheckPigNotification();
}

void ShopPanelController::ChooseShopElement(const std::string& name) {
  for (int i = 0; i < static_cast<int>(kTabNames.size()); ++i) {
    // A name outside kTabNames matches nothing and leaves the tabs as they were; "CoinShop"
    // selects tab 1.
    if (name == kTabNames[i]) OnTabClick(i);
  }
}

void ShopPanelController::OnTabClick(int id) {
  // The id indexes three fixed arrays below, so an id out of range is dropped before it is stored.
  if (id < 0 || id >= static_cast<int>(kTabNames.size())) return;
  activeTab = id;
  for (int i = 0; i < static_cast<int>(kTabNames.size()); ++i) {
    Show(shopElements[i], i == id);
    Show(tabOn[i], i == id);
    Show(tabOff[i], i != id);
  }
}

void ShopPanelController::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnDataChange) UpdateTextResource();
}

void ShopPanelController::UpdateTextResource() {
  auto* data = DataController::Existing();
  // Until a save is loaded the texts keep what they last showed.
  if (!data || !data->gameData) return;
  if (rubyText) rubyText->text = std::to_string(data->Gem());
  if (coinText) coinText->text = std::to_string(data->Gold());
  const auto status = EnergyService::Status(*data, EnergyService::Now());
  if (energyText) energyText->text = EnergyService::CounterText(status);
  if (energyIcon)
    energyIcon->SetSprite(DisplayItem::kIconAtlas, status.unlimited ? "icon_UnlimitedEnergy" : "icon_Energy");
}

void ShopPanelController::Update() {
  BasePanel::Update();
  // The energy service settles unlimited time every second; the shop only shows it.
  if (engine::Time::time() - timeStamp_ > 1.0) {
    // The stamp restarts from the current time instead of advancing by one second, so a long stall
    // brings one refresh and not a series of them.
    timeStamp_ = engine::Time::time();
    UpdateTextResource();
  }
}

void ShopPanelController::SetupGoldPassPack() {
  if (!goGoldPassPack) return;
  auto* data = DataController::Existing();
  if (data && data->showPackForIOSReview.isShow) goGoldPassPack->SetActive(true);
  // This runs after the review flag and overrides it: once the tutorial is done and the event
  // allows the pack, only an unbought pack shows. When neither condition holds, the object keeps
  // its state.
  if (data && data->IsDoneTutorial(IntroductionIds::ShowEventPass) &&
      Service<LiveEventService>::Get().CanDisPlayPackAfterOpen()) {
    goGoldPassPack->SetActive(!Service<LiveEventService>::Get().TaskPassPackBought());
  }
}

void ShopPanelController::CheckPigNotification() {
  const bool untaken = DailyOfferElement::IsOfferActive(AdPlacements::GetFree);
  for (auto* badge : pigNotification) Show(badge, untaken);
}

void ShopPanelController::SetUpDailySupplies() {
  auto* data = DataController::Existing();
  const int level = data && data->gameData ? data->Level() : 1;
  // Levels up to 13 give tier 0, 14 to 31 tier 1 and higher ones tier 2, so level 20 shows
  // DailySupplies[1].
  const int tier = level <= 13 ? 0 : level <= 31 ? 1 : 2;
  for (int i = 0; i < 3; ++i) Show(DailySupplies[i], i == tier);
  const bool firstTaken = !DailyOfferElement::IsOfferActive(AdPlacements::EnergyChest);
  const bool secondTaken = !DailyOfferElement::IsOfferActive(AdPlacements::EnergyChest2_22);
  if (tier == 1) {
    Show(DailySupplies1_21, !firstTaken);
    Show(DailySupplies1_22, firstTaken);
  }
  // The second chest matters only once the first is taken. On tier 2 with EnergyChest taken and
  // EnergyChest2_22 still active, look is 2 and only DailySupplies2_22 shows; look 0 hides all
  // three.
  const int look = tier != 2 ? 0 : !firstTaken ? 1 : !secondTaken ? 2 : 3;
  Show(DailySupplies2_21, look == 1);
  Show(DailySupplies2_22, look == 2);
  Show(DailySupplies2_23, look == 3);
}

engine::Routine ShopPanelController::MidnightCountdown() {
  // The end is fixed once as an absolute time and the remainder is recomputed from the clock on
  // each pass, so late wake-ups do not add up to a drift.
  const double midnight = ToolHelper::ConvertToUnixTimeNow() + SecondsToMidnight();
  for (;;) {
    const int left = static_cast<int>(midnight - ToolHelper::ConvertToUnixTimeNow());
    if (left <= 0) break;
    if (txtDailyCountdown) {
      txtDailyCountdown->text = OfferTime::ClockText(left);
    }
    co_await engine::WaitForSecondsRealtime{1.f};
  }
}

void ShopPanelController::OnClickClose() {
  // A second press during the closing would otherwise repeat the spawn, the banner call and the
  // delayed hand-over.
  if (IsClosing()) return;
  if (auto* hub = UIController::Current()) {
    if (auto* grid = hub->GridObject.Get()) grid->SetActive(true);
  }
  // A visit that changed nothing may suggest the relax corner, at most every half hour.
  if (actionAfterClose && RelaxCornerIcon::CanShowRelaxCornerAds() &&
      OfferTime::Now() - OfferTime::Stamp(kRelaxOpenKey, 0) > kRelaxSuggestGap) {
    // Stamped as the corner is spawned, so closes within the next 1800 seconds skip it. A missing
    // stamp reads as 0, which lets the first one through.
    OfferTime::SetStamp(kRelaxOpenKey, OfferTime::Now());
    RelaxCornerController::Spawn();
  }
  auto* scene = engine::SceneManager::GetActiveScene();
  // Opening hid the banner in whichever scene it ran; it is shown again here only in the
  // Decoration scene.
  if (scene && scene->name() == "Decoration") {
    if (auto* ads = AdsController::Instance()) ads->ShowBannerAds();
  } else {
    // A discount bought up or sold out leaves the order cards.
    Service<OrderCardsService>::Get().CheckSaleItem();
  }
  if (subscribed_) {
    if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(WexelMessageType::OnDataChange, this);
    // Cleared so that OnDestroy does not remove the subscription a second time.
    subscribed_ = false;
  }
  // What the later steps need is copied into locals before Close, so nothing after that call reads
  // the panel's fields.
  const bool fromGemsTab = activeTab == 0;
  // A different gem count, a different queue length or inventoryShow makes this false; 120 gems at
  // entry and 200 now is not an empty visit. Without a loaded save it is also false, so no
  // hand-over follows.
  const bool boughtNothing = [&] {
    auto* data = DataController::Existing();
    return data && data->gameData && data->Gem() == currentGem &&
           data->CountItemInQueue() == currentItemInQueue && !data->inventoryShow;
  }();
  const bool byMiniMerge = isShowByMiniMerge;
  Close(0.25f);
  if (!byMiniMerge) {
    if (auto* data = DataController::Existing()) data->showPopup = false;
  }
  if (!boughtNothing) return;
  // An empty visit hands back to an energy popup waiting below, or else, from the gems tab, to the
  // relax corner when its icon shows; the wait outlives the panel.
  engine::Ref<BuyEnergyController> energy(engine::SceneManager::FindObjectOfType<BuyEnergyController>());
  // The callback holds a Ref and a bool instead of the panel, and asks the Ref again after the
  // wait because the popup may be gone by then.
  engine::Tween::DelayedCall(kEmptyVisitWait, [energy, fromGemsTab] {
    if (auto* popup = energy.Get()) {
      if (!popup->IsClosing()) popup->SetActionAfterClose(true);
    } else if (auto* relax = engine::SceneManager::FindObjectOfType<RelaxCornerIcon>();
               fromGemsTab && relax && relax->Shows()) {
      RelaxCornerIcon::OnLinkClick();
    }
  });
}

void ShopPanelController::OnDestroy() {
  // Covers a panel destroyed without passing through OnClickClose.
  if (subscribed_) {
    if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(WexelMessageType::OnDataChange, this);
  }
  BasePanel::OnDestroy();
}

}  // namespace mk
