// The daily missions' counting, claims, milestone chests and the new day.

#include <gtest/gtest.h>

#include "core/store/DataController.h"
#include "progression/ProgressionFixture.h"
#include "progression/daily/DailyBoot.h"
#include "progression/daily/DailyMissionsController.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// Starts each test on a fresh day. The daily services are registered first, then the mission table
// is loaded, and the reset leaves the missions at zero except the log-in, which stands at 1. The
// tests then count and claim through the controller or edit the saved list directly.
class DailyMissionsTest : public testing::ProgressionFixture {
 public:
  DailyMissionsTest() {
    RegisterDaily();
    missions().LoadData();
    missions().ReSetDailyMissions();
  }
  static DailyMissionsController& missions() { return *DailyMissionsController::Instance(); }
  // The saved value is text: the progress so far, or "-1" once claimed. The lookup is
  // dereferenced, so the id needs an entry in the save.
  std::string Saved(int id) { return missions().GetDailyMissionsSave(id)->Value; }
  int Count(int id) { return missions().GetDailyMissionsData(id)->Count; }
  // Adds the full count in one step. Earlier progress does no harm, because the value is capped at
  // the count.
  void Complete(int id) { missions().OnAddDailyMissionsDataValue(id, Count(id)); }
  int Gold() { return data().Gold(); }
};

TEST_F(DailyMissionsTest, CountsStopAtTheCountAndAClaimStopsCounting) {
  ASSERT_EQ(missions().Datas.size(), 10u);
  const int id = 5;  // orders, count 5
  ASSERT_EQ(Count(id), 5);
  for (int i = 0; i < 4; ++i) missions().OnAddDailyMissionsDataValue(id, 1);
  EXPECT_EQ(Saved(id), "4");
  EXPECT_FALSE(missions().CanClaim(id));
  missions().OnAddDailyMissionsDataValue(id, 1);
  EXPECT_TRUE(missions().notificationActive) << "the dot turns on with the fifth count";
  missions().OnAddDailyMissionsDataValue(id, 1);
  EXPECT_EQ(Saved(id), "5") << "progress never passes the count";
  EXPECT_TRUE(missions().Claim(id));
  EXPECT_EQ(Saved(id), "-1");
  missions().OnAddDailyMissionsDataValue(id, 1);
  EXPECT_EQ(Saved(id), "-1");
  EXPECT_FALSE(missions().Claim(id)) << "a mission pays once a day";
}

TEST_F(DailyMissionsTest, TheLandedHooksCountTheirMissions) {
  // Goes through the registered service instead of the controller, so the link between the two is
  // covered as well.
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(4, 1);
  data().AddEnergy(-3, false);
  EXPECT_EQ(Saved(4), "1");
  EXPECT_EQ(Saved(3), "1") << "each spend counts once, whatever its size";
  EXPECT_EQ(Saved(1), "1") << "the reset counts the log-in";
}

TEST_F(DailyMissionsTest, CoinRewardsGrowWithTheLevelAndGemsAreLogged) {
  data().gameData->Level = 12;
  const int gold = Gold();
  ASSERT_EQ(missions().GetDailyMissionsData(1)->Rewards[0].Key, "Coin");
  const int coins = std::stoi(missions().GetDailyMissionsData(1)->Rewards[0].Value);
  // Mission 1 can be claimed without any play, because the reset has already counted the log-in.
  // At level 12 its coins are paid twelve times over.
  EXPECT_TRUE(missions().Claim(1));
  EXPECT_EQ(Gold(), gold + coins * 12);
  EXPECT_EQ(analytics_->Count("StartDailyMission"), 1);
  Complete(2);
  const int gems = data().Gem();
  EXPECT_TRUE(missions().Claim(2));
  // Gems are paid as the table has them, without the level factor that coins get.
  EXPECT_EQ(data().Gem(), gems + std::stoi(missions().GetDailyMissionsData(2)->Rewards[0].Value));
  EXPECT_EQ(analytics_->Count("StartDailyMission"), 1) << "logged at the day's first claim only";
}

TEST_F(DailyMissionsTest, AChestIsDueForEveryTwoClaimsInOrder) {
  // Chest n needs 2n claims and the chests are taken in order. With three claimed and one taken,
  // the next is chest 2, which needs four, so it is not due; with ten claimed and five taken, no
  // chest is left.
  struct Case {
    int claimed, chestsTaken;
    bool due, dot;
  } cases[] = {{1, 0, false, false}, {2, 0, true, true},  {3, 0, true, true},   {3, 1, false, false},
               {4, 1, true, true},   {10, 4, true, true}, {10, 5, false, false}};
  for (const auto& c : cases) {
    missions().ReSetDailyMissions();
    auto& list = data().gameData->ListDailyMission;
    // Writes the claimed mark straight into the save, which sets up the claim count without paying
    // any rewards.
    for (int i = 0; i < c.claimed; ++i) list[i].Value = "-1";
    data().gameData->DailyMissionMilstone = c.chestsTaken;
    EXPECT_EQ(missions().IsChestDue(c.chestsTaken + 1), c.due) << c.claimed << " claimed, " << c.chestsTaken;
    if (c.claimed < 10) {
      // The chest after the next one is still out of reach: with four claimed and one taken this
      // asks for chest 3, which needs six.
      EXPECT_FALSE(missions().IsChestDue(c.chestsTaken + 2));
    }
    EXPECT_EQ(missions().CheckNotification(), c.dot) << c.claimed << " claimed, " << c.chestsTaken;
  }
  EXPECT_EQ(DailyMissionsController::ChestReward(1), "209_4_1");
  EXPECT_EQ(DailyMissionsController::ChestReward(5), "209_4_2");
  EXPECT_EQ(DailyMissionsController::ChestReward(6), "");
}

TEST_F(DailyMissionsTest, TheResetZeroesAllButTheLogInAndMissingEntriesStartAtZero) {
  Complete(4);
  data().gameData->DailyMissionMilstone = 2;
  missions().ReSetDailyMissions();
  for (int id = 1; id <= 10; ++id) EXPECT_EQ(Saved(id), id == 1 ? "1" : "0") << id;
  EXPECT_EQ(data().gameData->DailyMissionMilstone, 0);
  // A save from before a mission joined the table.
  auto& list = data().gameData->ListDailyMission;
  // Removes the entry at index 6, which is mission 7. The next count has to create it again at
  // zero before adding, so the value becomes "1".
  list.erase(list.begin() + 6);
  missions().OnAddDailyMissionsDataValue(7, 1);
  EXPECT_EQ(Saved(7), "1");
  EXPECT_EQ(missions().GetDailyMissionsSave(11), nullptr);
  missions().OnAddDailyMissionsDataValue(11, 1);  // an id the table lacks counts nothing
}

}  // namespace
}  // namespace mk
