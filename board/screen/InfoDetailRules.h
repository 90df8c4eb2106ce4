#pragma once

#include <functional>
#include <string>

#include "core/data/IngameItemData.h"
#include "core/segment/AdPlacements.h"

namespace mk {

// The prices and the lucky-gift draw of the selected-item bar.
namespace InfoDetailRules {

inline constexpr const char* kAdItemRecharge = AdPlacements::ItemRecharge;
inline constexpr const char* kAdBubble = AdPlacements::Bubble;
inline constexpr const char* kAdLuckyGift = AdPlacements::LuckygiftBubble;
inline constexpr const char* kFirstLuckyGift = "first_lucky_gift";  // preference (int)
inline constexpr int kLuckyGiftGems = 5;
inline constexpr int kBubbleVideoMaxPrice = 8;

// Gems to free a bubble: Cost / 25, and 1 when that is below 2.
int BubbleUnlockCost(int cost);
// Gems to free a cobweb: 7 times Cost / 25, and 1 when Cost / 25 is 0.
int CobwebUnlockCost(int cost);
// Gems to finish a timer now: the whole part of timeLeft x speedUpCost / period, at least 1.
int SpeedUpPrice(double timeLeft, int speedUpCost, int period);
// The price a tick shows: below 2 it is free.
int TickPrice(int price);
// Seconds until a bubble expires, never negative.
double BubbleTimeLeft(const IngameItemData& record, double now);

struct LuckyGift {
  std::string key;  // "Gem", "Coin", "Energy" or the item id "209_4_1"
  int amount = 0;
};
// The lucky gift for a roll r in 0..99 (100 on the very first gift): limits
// 15/55/95 when freed by video, 0/45/90 with gems. `randomInt(min, max)`
// draws from min included to max excluded.
LuckyGift DrawLuckyGift(int r, bool byVideo, const std::function<int(int, int)>& randomInt);

}  // namespace InfoDetailRules
}  // namespace mk
