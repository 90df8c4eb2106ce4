// The ticket shop layer of the merge event's panel.

#include "core/store/DataController.h"
#include "events/merge/MergeEventHud.h"
#include "events/merge/MergeEventPanel.h"
#include "events/merge/MergeEventRules.h"
#include "events/merge/MergeEventServices.h"
#include "monetization/AdsController.h"
#include "platform/Tween.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {
using D = DataWrapperMergeEvent;
using Panel = EventMergePanelController;
constexpr float kAutoCloseSeconds = 0.2f;
}  // namespace

void Panel::RefreshShop() {
  if (auto* t = txtGem.Get()) t->text = std::to_string(D::CurrentGem());
  if (auto* t = txtCountAvailableAds.Get()) t->text = MergeEventShop::AdsLeftText();
  const double cooldown = EventMergeDataController::dbCountDownAds();
  const bool none = D::CountAvailableAds() <= 0;
  // Exactly one of three shows: no video left today, the cooldown, or the button.
  if (auto* o = goAdsMax.Get()) o->SetActive(none);
  if (auto* o = goAdsCountdown.Get()) o->SetActive(!none && cooldown > 0);
  if (auto* b = btnAds.Get()) b->gameObject()->SetActive(!none && cooldown <= 0);
  if (auto* t = txtCountdownAds.Get()) t->text = MergeEventShop::CooldownText(cooldown);
}

void Panel::Update() {
  EventPanelBase::Update();
  auto* shop = shopLayer.Get();
  if (!shop || !shop->activeSelf()) return;
  // The cooldown is read from the clock, so a redraw a second keeps it true after a pause too.
  shopRedraw_ -= 1.f / 60.f;
  if (shopRedraw_ > 0) return;
  shopRedraw_ = 1.f;
  RefreshShop();
}

void Panel::OnOpenShop() {
  if (auto* g = btnGem.Get()) g->interactable = true;
  if (auto* a = btnAds.Get()) a->interactable = true;
  shopRedraw_ = 1.f;
  RefreshShop();
  OpenLayer(shopLayer.Get());
}

void Panel::OnCloseShop() { CloseLayer(shopLayer.Get()); }

void Panel::AfterPurchase() {
  SetupCountItem();
  RefreshShop();
  RefreshMergeEventHud();
  // One purchase per opening of the shop.
  if (auto* g = btnGem.Get()) g->interactable = false;
  if (auto* a = btnAds.Get()) a->interactable = false;
  engine::Ref<Panel> self(this);
  engine::Tween::DelayedCall(kAutoCloseSeconds, [self] {
    if (auto* live = self.Get()) live->OnCloseShop();
  });
}

void Panel::OnClickBuyTicketByGem() {
  if (auto* g = btnGem.Get(); g && !g->interactable) return;
  if (MergeEventShop::BuyTicketByGem() == MergeEventShop::Buy::NotEnoughGems) {
    if (auto* top = TopBarController::Current()) top->OnClickOpenShop("GemShop", true);
    return;
  }
  AfterPurchase();
}

void Panel::OnClickBuyTicketByAds() {
  if (auto* a = btnAds.Get(); a && !a->interactable) return;
  // The button hides itself, but the handler checks too: no video past the day's ten or inside a cooldown.
  if (!MergeEventShop::CanBuyByAd()) {
    RefreshShop();
    return;
  }
  auto* ads = AdsController::Existing();
  if (!ads || !ads->IsRewardVideoAdsReady()) {
    if (isReadyAdsNotReady) SetActiveAdsNotReady();
    return;
  }
  engine::Ref<Panel> self(this);
  ads->ShowVideoReward(
      [self] {
        if (!MergeEventShop::GrantAdTickets()) return;
        if (auto* live = self.Get()) live->AfterPurchase();
      },
      [] {}, MergeEventShop::kAdPlacement);
}

}  // namespace mk
