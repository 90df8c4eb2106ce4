/*
 * Checks the lucky gift's table at both ends of each band of draws, then the grants themselves,
 * which change a balance or add to the item queue. The first grant of a save is fixed, so it is
 * taken before the sixty that are held against the table.
 */
#include <gtest/gtest.h>

#include "progression/ProgressionFixture.h"
#include "progression/daily/IngameLuckyGift.h"

namespace mk {
namespace {

TEST(LuckyGiftRowTest, TheDrawsBoundsPickTheGift) {
  struct Case {
    int r;
    const char* key;
  } cases[] = {{0, "Gem"},     {14, "Gem"},    {15, "Coin"},    {54, "Coin"},
               {55, "Energy"}, {94, "Energy"}, {95, "209_4_1"}, {100, "209_4_1"}};
  for (const auto& c : cases) EXPECT_EQ(LuckyGiftRow::For(c.r).key, c.key) << c.r;
  EXPECT_EQ(LuckyGiftRow::For(20).min, 80);
  EXPECT_EQ(LuckyGiftRow::For(20).max, 119);
}

class LuckyGiftTest : public testing::ProgressionFixture {};

TEST_F(LuckyGiftTest, TheFirstGiftIsATimeSkipAndLaterOnesComeFromTheTable) {
  data().gameData->ListItemInQueue.clear();
  const auto first = IngameLuckyGift::GrantGift("Ad_Luckygift_Map");
  EXPECT_EQ(first, (std::pair<std::string, int>{"209_4_1", 1}));
  ASSERT_EQ(data().gameData->ListItemInQueue.size(), 1u);
  EXPECT_EQ(data().gameData->ListItemInQueue[0].ID, "209_4_1");
  int gems = 0, coins = 0, energy = 0, skips = 0;
  for (int i = 0; i < 60; ++i) {
    const int gold = data().Gold(), gem = data().Gem();
    const auto [key, amount] = IngameLuckyGift::GrantGift("Ad_Luckygift_Map");
    // Turns the key back into a draw within its band, such as 20 for coins, to fetch the bounds
    // the amount must keep.
    const auto row = LuckyGiftRow::For(key == "Gem" ? 0 : key == "Coin" ? 20 : key == "Energy" ? 60 : 99);
    EXPECT_GE(amount, row.min);
    EXPECT_LE(amount, row.max);
    if (key == "Gem") {
      ++gems;
      EXPECT_EQ(data().Gem(), gem + amount);
    }
    if (key == "Coin") {
      ++coins;
      EXPECT_EQ(data().Gold(), gold + amount);
    }
    energy += key == "Energy";
    skips += key == "209_4_1";
  }
  EXPECT_GT(gems, 0);
  EXPECT_GT(coins, gems);
  EXPECT_GT(energy, gems);
  // The 1 is the first gift; each later time skip adds an entry of its own, even under the same
  // id.
  EXPECT_EQ(data().gameData->ListItemInQueue.size(), 1u + skips);
}

}  // namespace
}  // namespace mk
