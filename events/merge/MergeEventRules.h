#pragma once

#include <string>

namespace mk {

// The merge event's ticket shop: 10 tickets for gems at a price that starts
// each day at the configured minimum and doubles up to 80, and 3 tickets per
// rewarded video, 10 a day with a cooldown after each.
namespace MergeEventShop {
constexpr int kTicketsPerGemBuy = 10;
constexpr int kTicketsPerAd = 3;
constexpr int kPriceCap = 80;
constexpr const char* kAdPlacement = "merge_event_shop";

enum class Buy { Bought, NotEnoughGems };
// Takes the price, adds the tickets, raises the price and saves.
Buy BuyTicketByGem();
// An ad may be watched now: some left today and no cooldown running.
bool CanBuyByAd();
// The reward of a watched video; checked again here, since a video that
// finishes after the limit or inside a cooldown must not pay.
bool GrantAdTickets();
// "<ads remaining> 7/10".
std::string AdsLeftText();
// "01m40s": minutes and seconds, each taken modulo 60.
std::string CooldownText(double seconds);
}  // namespace MergeEventShop

// The event's store pack, offered in a rolling 4-hour window until bought.
namespace MergeEventPack {
constexpr double kWindowSeconds = 14400;
constexpr const char* kProductId = "com.marigold.kitchen.mergeevent_pack";

bool CanDisplayPack();
// The countdown text of the window; a window that is over starts a new one now.
std::string WindowText();
// The purchase grant's record of what the pack owns.
void RecordPurchase(const std::string& productId);
}  // namespace MergeEventPack

// Freeing a bubbled item of the small board.
namespace MergeEventBubble {
constexpr const char* kAdPlacement = "merge_event_bubble";
// A 25th of the item's cost, at least 1 gem.
int UnlockCost(int itemCost);
// Items below level 9 may be freed by a video as well.
bool OffersAd(int itemLevel);
}  // namespace MergeEventBubble

// The reward track: one step per level of the event's chain.
namespace MergeEventTrack {
constexpr float kStepWidth = 156.636f;
// The scroll of the track's content that keeps step `reward` in view.
float ContentX(int reward);
}  // namespace MergeEventTrack

}  // namespace mk
