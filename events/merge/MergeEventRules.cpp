/*
 * Holds the prices, limits and small calculations behind the event's ticket shop, pack window,
 * bubbles and track. Both ticket purchases check first, change the values kept by the event's data
 * wrapper, then save the game data and the event progress. Nothing is cached here, so each call
 * works from stored values.
 */
#include "events/merge/MergeEventRules.h"

#include <fmt/format.h>

#include <cmath>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/merge/MergeEventServices.h"
#include "ui/popup/PopupView.h"

namespace mk {

using D = DataWrapperMergeEvent;

namespace MergeEventShop {

Buy BuyTicketByGem() {
  auto* data = DataController::Existing();
  const int price = D::CurrentGem();
  if (!data || !data->gameData || data->Gem() < price) return Buy::NotEnoughGems;
  data->SetGem(data->Gem() - price);
  D::SetTicket(D::Ticket() + kTicketsPerGemBuy);
  // Computed from the price just paid: 10 leads to 20, 40 and 80, where it stays; 50 also goes to
  // 80.
  D::SetCurrentGem(std::min(price * 2, kPriceCap));
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  data->SaveData(false);
  EventProgressStore::Save();
  return Buy::Bought;
}

bool CanBuyByAd() { return D::CountAvailableAds() > 0 && EventMergeDataController::dbCountDownAds() <= 0; }

bool GrantAdTickets() {
  if (!CanBuyByAd()) return false;
  EventMergeDataController::SetupDataAdsTimeStamp();
  D::SetTicket(D::Ticket() + kTicketsPerAd);
  D::SetCountAvailableAds(D::CountAvailableAds() - 1);
  if (auto* data = DataController::Existing(); data && data->gameData) data->SaveData(false);
  EventProgressStore::Save();
  return true;
}

std::string AdsLeftText() {
  return fmt::format("{} {}/{}", popup::Tr("txt_tilepatch_ads_remaining", "Videos left today:"),
                     D::CountAvailableAds(), EventMergeDataController::kAdsPerDay);
}

std::string CooldownText(double seconds) {
  // Negative time becomes 0 and fractions are dropped. Hours vanish too, so 3700 seconds gives
  // "01m40s".
  const auto whole = static_cast<long long>(std::max(0.0, seconds));
  return fmt::format("{:02}m{:02}s", whole / 60 % 60, whole % 60);
}

}  // namespace MergeEventShop

namespace MergeEventPack {

bool CanDisplayPack() { return EventMergeController::CanDisplayEventMerge() && !D::IsBuyPack(); }

std::string WindowText() {
  double left = D::PackTimeStamp() + kWindowSeconds - EventTime::Now();
  if (left <= 0) {
    // Reading the text also restarts the window: at 0 seconds left the stamp moves to now and
    // Format gets 14399.
    D::SetPackTimeStamp(std::floor(EventTime::Now()));
    left = kWindowSeconds;
  }
  return EventCountdown::Format(left - 1);
}

void RecordPurchase(const std::string& productId) {
  if (productId == kProductId) D::SetIsBuyPack(true);
}

}  // namespace MergeEventPack

namespace MergeEventBubble {
// Integer division: cost 60 gives 2, while 0 to 49 gives 1.
int UnlockCost(int itemCost) { return itemCost / 25 > 1 ? itemCost / 25 : 1; }
bool OffersAd(int itemLevel) { return itemLevel < 9; }
}  // namespace MergeEventBubble

namespace MergeEventTrack {
// Step 5 gives 3 * -156.636, about -469.9; steps 0 to 2 stay at the left end.
float ContentX(int reward) { return reward > 1 ? static_cast<float>(reward - 2) * -kStepWidth : 0.f; }
}  // namespace MergeEventTrack

}  // namespace mk
