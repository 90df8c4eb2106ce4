/*
 * Prices, remaining time and the lucky draw as pure functions: the clock and the random source are
 * passed in.
 */
#include "board/screen/InfoDetailRules.h"

#include <algorithm>
#include <cmath>

#include "board/BoardRules.h"

namespace mk::InfoDetailRules {

// Costs up to 49 give 1, and 50 gives 2; negative costs count as 0.
int BubbleUnlockCost(int cost) {
  const int price = std::max(cost, 0) / 25;
  return price < 2 ? 1 : price;
}

// A cost of 24 gives 1, while 25 already gives 7.
int CobwebUnlockCost(int cost) {
  const int unit = std::max(cost, 0) / 25;
  return unit == 0 ? 1 : 7 * unit;
}

int SpeedUpPrice(double timeLeft, int speedUpCost, int period) {
  if (period <= 0) return 1;  // a kind without a period would divide by zero
  // With 90 seconds left of 300 and a cost of 10, the price is 3.
  const double price = std::floor(std::max(timeLeft, 0.0) * speedUpCost / period);
  return std::max(1, static_cast<int>(price));
}

int TickPrice(int price) { return price < 2 ? 0 : price; }

double BubbleTimeLeft(const IngameItemData& record, double now) {
  return std::max(0.0, BoardRules::kBubbleLifeSeconds - (now - record.BubbleTimeStamp));
}

LuckyGift DrawLuckyGift(int r, bool byVideo, const std::function<int(int, int)>& randomInt) {
  // Upper bounds of Gem, Coin and Energy. Without a video the Gem band is empty for r from 0 up.
  const int l1 = byVideo ? 15 : 0, l2 = byVideo ? 55 : 45, l3 = byVideo ? 95 : 90;
  if (r < l1) return {"Gem", randomInt(3, 6)};
  if (r < l2) return {"Coin", randomInt(80, 120)};
  if (r >= l3) return {BoardRules::kTimeSkipBubble, 1};
  return {"Energy", randomInt(18, 22)};
}

}  // namespace mk::InfoDetailRules
