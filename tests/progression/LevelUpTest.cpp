/*
 * Exercises level-ups, milestone claims and furniture skins against the game's real data objects.
 * Tests put the player data into a chosen state, call the rule under test and compare currencies,
 * skins, preferences and sent messages with values noted beforehand. Several restart the game
 * afterwards to check that the result was saved.
 */
#include "progression/DecorationDataController.h"
#include "progression/LevelUp.h"
#include "progression/ProgressionFixture.h"

namespace mk {
namespace {

class LevelUpTest : public testing::ProgressionFixture {
 public:
  LevelUpTest() { DecorationDataController::Instance()->LoadData(); }
  // Marks the orders of the current level as done without playing them, so a test that changes
  // Level must do so before calling this.
  void FinishLevel() {
    for (const auto& id : data().GetPlayerLevelData(data().Level())->TaskRequire)
      data().gameData->DoneTasks.push_back(id);
  }
  // The id must have a saved state, because the pointer is used unchecked.
  int ActiveSkin(int id) { return DecorationDataController::Instance()->GetDecorationState(id)->Skin(); }
};

TEST_F(LevelUpTest, AFinishedLevelRisesOncePaysItsRewardsAndInstallsItsFurniture) {
  EXPECT_FALSE(LevelUp::CheckFinishAllTask());  // nothing done yet
  FinishLevel();
  const int coins = data().Gold(), gems = data().Gem();
  const auto queued = data().gameData->ListItemInQueue.size();
  ASSERT_TRUE(LevelUp::CheckFinishAllTask());
  EXPECT_EQ(data().Level(), 2);
  EXPECT_FALSE(LevelUp::CheckFinishAllTask());  // the new level's orders are open
  // Level 1 pays "204_4_2" x2 (3 coins each), "206_4_1" (1 gem), "202_4_2" (6 energy) and two
  // snack boxes "201_7_1", which wait in the incoming queue.
  EXPECT_EQ(data().Gold(), coins + 6);
  EXPECT_EQ(data().Gem(), gems + 1);
  EXPECT_EQ(data().gameData->ListItemInQueue.size(), queued + 2);
  EXPECT_EQ(ActiveSkin(100), 1);
  EXPECT_TRUE(data().IsDoneTutorial("Story_2"));
  EXPECT_EQ(engine::PreferenceStore::Current().GetInt("CURRENT_PLAYER_LEVEL"), 2);
  // The new level's orders are current and the save holds all of it.
  EXPECT_TRUE(data().IsInCurrentTask("0_2_1"));
  // Reading the same values after a restart shows that they come from the save and not from
  // memory.
  Restart();
  EXPECT_EQ(data().Level(), 2);
  EXPECT_EQ(data().Gold(), coins + 6);
  EXPECT_EQ(TaskQueueManagerSimple::Instance()->GetActiveTasks(2).front(), "0_2_1");
}

TEST_F(LevelUpTest, TheDoublingVideoPaysTwiceAndIsSpentByOneLevelUp) {
  FinishLevel();
  data().x2Rewards = 2;
  const int coins = data().Gold();
  ASSERT_TRUE(LevelUp::CheckFinishAllTask());
  // The single reward is 2 x 3 = 6 coins, so doubled it is 12. The factor then drops back to 1,
  // and the next level-up pays the plain amount.
  EXPECT_EQ(data().Gold(), coins + 12);
  EXPECT_EQ(data().x2Rewards, 1);
}

TEST_F(LevelUpTest, TheTopLevelNeverRisesAndItsOrdersStillFinish) {
  data().gameData->Level = data().MaxLevel();
  ASSERT_EQ(data().MaxLevel(), 30);
  // Level was written directly, so the list of current orders has to be rebuilt for it.
  data().ReSetListGameCurrentTasks();
  EXPECT_FALSE(data().ListGameCurrentTasks.empty());
  FinishLevel();
  // Finishing the orders and being able to rise are separate answers: at the top level the first
  // is true and the second false.
  EXPECT_TRUE(LevelUp::IsLevelFinished());
  EXPECT_FALSE(LevelUp::CanLevelUp());
  EXPECT_FALSE(LevelUp::CheckFinishAllTask());
  EXPECT_EQ(data().Level(), 30);
  data().gameData->Level = 31;  // an old save past the table: the top, no crash
  data().ReSetListGameCurrentTasks();
  EXPECT_FALSE(LevelUp::CheckFinishAllTask());
  EXPECT_TRUE(data().IsMaxLevel());
}

TEST_F(LevelUpTest, UnlockingFurnitureAtLevelUpKeepsBoughtSkinsAndOpensTheChooserForThreeSkins) {
  auto* deco = DecorationDataController::Instance();
  auto* state = deco->GetDecorationState(100);
  ASSERT_EQ(state->skins.size(), 3u);  // 100 has skins 0, 1 and a priced 2
  state->skins = {0, 0, 0};            // skin 2 bought earlier (a restored save)
  FinishLevel();
  ASSERT_TRUE(LevelUp::CheckFinishAllTask());
  // In a skin list 1 marks the active skin, 0 an owned one and -1 one still to be bought. The
  // level-up activates skin 1 and must leave the bought skin 2 at 0, not lock it again.
  EXPECT_EQ(state->skins, (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(log_->Count(WexelMessageType::ActiveSelectSkin), 1);
  ASSERT_NE(log_->Last(WexelMessageType::ActiveSelectSkin).Get<int>(0), nullptr);
  EXPECT_EQ(*log_->Last(WexelMessageType::ActiveSelectSkin).Get<int>(0), 100);
}

TEST_F(LevelUpTest, MilestoneMarkersAndTheirClaim) {
  MilestonesData m;
  m.LevelRequire = {3, 5, 7};
  // Status 1 is a level already passed, 2 the current level and 3 one still ahead. At level 5 the
  // list 3, 5, 7 gives 1, 2, 3.
  EXPECT_EQ(LevelUp::MilestoneStatuses(m, 5), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LevelUp::MilestoneStatuses(m, 8), (std::vector<int>{1, 1, 1}));

  // The first milestone names levels 1 to 3 and pays "204_4_2" x2 and "206_4_1".
  data().gameData->Day = 1;
  data().gameData->Level = 3;
  // Reaching level 3 is not enough for a milestone that names it; the player has to be past it, at
  // level 4.
  EXPECT_FALSE(LevelUp::MilestoneClaimable());
  EXPECT_FALSE(LevelUp::ClaimMilestone(1));
  data().gameData->Level = 4;
  const int coins = data().Gold(), gems = data().Gem();
  // The argument multiplies the payment: 2 x 3 coins and 1 gem become 12 coins and 2 gems. A
  // successful claim also moves Day on to the next milestone.
  ASSERT_TRUE(LevelUp::ClaimMilestone(2));
  EXPECT_EQ(data().Gold(), coins + 12);
  EXPECT_EQ(data().Gem(), gems + 2);
  EXPECT_EQ(data().gameData->Day, 2);
  EXPECT_FALSE(LevelUp::ClaimMilestone(1));  // the next one needs higher levels
  Restart();
  EXPECT_EQ(data().gameData->Day, 2);
}

// Nothing is loaded up front here, so tests that read the tables or states call LoadData first.
class DecorationTest : public testing::ProgressionFixture {
 public:
  DecorationDataController& deco() { return *DecorationDataController::Instance(); }
  // Builds a row for furniture 100 with one price per skin, where 0 means free.
  static DecorationData Row(std::vector<int> prices) { return DecorationData{100, std::move(prices), {}}; }
};

TEST_F(DecorationTest, ATableChangeKeepsEveryOwnedSkinThatStillExists) {
  struct Case {
    const char* name;
    std::vector<int> saved;
    std::vector<int> prices;
    std::vector<int> want;
  } cases[] = {
      {"same length: unchanged", {0, 1, 0}, {0, 0, 150}, {0, 1, 0}},
      {"a priced skin added", {0, 1, 0}, {0, 0, 150, 300}, {0, 1, 0, -1}},
      {"skin 2 active stays active", {0, 0, 1}, {0, 0, 150, 300}, {0, 0, 1, -1}},
      {"the active skin dropped: an owned one takes over", {0, 0, -1, 1}, {0, 0, 150}, {0, 1, -1}},
      {"a locked skin 1 keeps its state", {0, -1, -1}, {0, 200, 150, 90}, {0, -1, -1, -1}},
  };
  // A skin new to the table starts at -1 if it has a price. When the active skin 3 is dropped from
  // 0, 0, -1, 1, skin 1 takes over and skin 2 stays locked. In the last case no skin was active,
  // and none is made active.
  for (const auto& c : cases) {
    DecorationState saved;
    saved.id = 100;
    saved.skins = c.saved;
    EXPECT_EQ(DecorationDataController::Reconcile(saved, Row(c.prices)).skins, c.want) << c.name;
  }
}

TEST_F(DecorationTest, ANewGameHasAFreshStatePerRowAndUnknownIdsHaveNone) {
  deco().LoadData();
  const auto& rows = deco().dataDecorationCollection.decorationsCollection;
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    const auto* state = deco().GetDecorationState(row.id);
    ASSERT_NE(state, nullptr) << row.id;
    EXPECT_EQ(state->Skin(), 0) << row.id;
    // Skin 0 is already the active one, so there is nothing to apply.
    EXPECT_FALSE(state->CanApplySkin(0));
  }
  EXPECT_EQ(deco().GetDecorationData(100000), nullptr);
  EXPECT_EQ(deco().GetDecorationState(100000), nullptr);
  deco().SetDecorationSkin(100000, 1, false);  // nothing to change, no crash
  // The middle part is read as a whole number; text that is not a number, or a missing part, gives
  // no id.
  const auto parsed = FurnitureText::Parse("1_1000_1");
  EXPECT_EQ(parsed.furnitureId, 1000);  // never furniture 100
  EXPECT_EQ(FurnitureText::Parse("1_x_1").furnitureId, std::nullopt);
  EXPECT_EQ(FurnitureText::Parse("1").furnitureId, std::nullopt);
}

TEST_F(DecorationTest, SkinsAreBoughtWithCoinsAndTheRedecorMarkerIsWrittenOnce) {
  deco().LoadData();
  auto* state = deco().GetDecorationState(100);
  // One coin short of the price must be refused. With 200 coins the purchase leaves 200 - 150 =
  // 50.
  data().SetGold(149);
  EXPECT_FALSE(deco().BuySkin(100, 2));  // costs 150
  data().SetGold(200);
  EXPECT_FALSE(deco().BuySkin(100, 1));  // free: owned already
  EXPECT_TRUE(deco().BuySkin(100, 2));
  EXPECT_EQ(data().Gold(), 50);
  // Buying only makes the skin owned; SetDecorationSkin below is what makes it active.
  EXPECT_EQ(state->skins[2], 0);
  EXPECT_FALSE(deco().BuySkin(100, 2));
  // An index beyond the skin list is refused as well.
  EXPECT_FALSE(deco().BuySkin(100, 9));

  deco().SetDecorationSkin(100, 2, false);
  EXPECT_EQ(state->Skin(), 2);
  EXPECT_TRUE(prefs_->HasKey("first_decor100"));
  // The key ends in the furniture id followed by the skin, here 100 and 2.
  EXPECT_EQ(prefs_->GetInt("redecor1002", -1), 2);
  prefs_->DeleteKey("redecor1002");
  // Skin 2 is already active, yet applying it again writes the missing key back.
  deco().SetDecorationSkin(100, 2, false);
  EXPECT_EQ(prefs_->GetInt("redecor1002", -1), 2);
}

TEST_F(DecorationTest, FocusingATaskPointsTheRestaurantAtTheLevelsFurniture) {
  deco().LoadData();
  // The watch has to be in place before FocusTask sends its message.
  log_->Watch(WexelMessageType::OnChangeFurnitureSkin);
  // The task is empty, so furniture 100 cannot come from it.
  deco().FocusTask(GameTask{});
  const auto& focus = log_->Last(WexelMessageType::OnChangeFurnitureSkin);
  ASSERT_EQ(focus.Count(), 4u);
  EXPECT_EQ(*focus.Get<int>(0), 100);
  EXPECT_EQ(*focus.Get<int>(1), -1);
  EXPECT_FALSE(*focus.Get<bool>(2));
}

}  // namespace
}  // namespace mk
