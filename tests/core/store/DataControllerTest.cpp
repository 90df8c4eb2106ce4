/*
 * Drives a loaded DataController through its setters and lookups, then compares the game record,
 * the stored preferences and the calls sent to other services with the expected result. Starting
 * states are often written straight into gameData or a collectible, which bypasses the setter
 * under test and its side effects. Handlers assigned in TestServices record outgoing calls, and
 * time-based rules are checked by advancing the fixture's clock and comparing stamps with Now().
 */
#include "core/store/DataController.h"
#include "core/store/StoreFixture.h"
#include "support/TestServices.h"

namespace mk {
namespace {

using testing::StoreFixture;

class DataControllerTest : public StoreFixture {
 protected:
  // Initialized after the StoreFixture base and before the test body, so each test begins with a
  // store that has already been loaded once.
  DataController& data_ = Loaded();
};

TEST_F(DataControllerTest, AMissingCollectibleReadsZeroAndIsCreatedOnce) {
  auto& list = data_.gameData->collectibles;
  // Reading is what creates the entry, so it is erased first. The first EXP() adds a zero entry
  // and the second has to find it, which is why the list grows by one and not by two.
  std::erase_if(list, [](const Collectible& c) { return c.id == DataController::EXP_ID; });
  const auto before = list.size();
  EXPECT_EQ(data_.EXP(), 0);
  EXPECT_EQ(data_.EXP(), 0);
  EXPECT_EQ(list.size(), before + 1);
}

TEST_F(DataControllerTest, TheRegenerationStampRestartsWhenEnergyFallsFromTheCapOrAbove) {
  // With a cap of 100, the stamp restarts only if the amount was at least 100 and ends below it.
  // 105 to 99 restarts; 120 to 100 does not, since it lands on the cap; 99 to 98 does not, since a
  // period is already running.
  struct Case {
    int from;
    int to;
    bool restarts;
  } cases[] = {
      {100, 99, true},   {105, 99, true},   {100, 100, false}, {99, 98, false},
      {120, 100, false}, {100, 150, false}, {101, 0, true},
  };
  for (const auto& c : cases) {
    data_.GetCollectibleById(DataController::ENERGY_ID).amount = c.from;
    // 12.0 is a marker: if it is still there after SetEnergy, the stamp was not touched.
    data_.gameData->EnergyTimeStamp = 12.0;
    data_.SetEnergy(c.to);
    EXPECT_EQ(data_.Energy(), c.to);
    EXPECT_EQ(data_.gameData->EnergyTimeStamp != 12.0, c.restarts) << c.from << " -> " << c.to;
    if (c.restarts) {
      EXPECT_DOUBLE_EQ(data_.gameData->EnergyTimeStamp, Now());
    }
  }
}

TEST_F(DataControllerTest, ThePassPerkRaisesTheCapTo150) {
  EXPECT_EQ(data_.EnergyCap(), 100);
  prefs_->SetInt("ep_BuyPack", 1);
  prefs_->SetInt("ep_after_open", 1);
  prefs_->SetString("ep_time_stamp",
                    std::to_string(ToolHelper::ConvertToUnixTimeNow()));  // the pass runs from now
  prefs_->SetInt("vip_item_status_0", 2);
  EXPECT_EQ(data_.EnergyCap(), 100);  // the pass tutorial is not done yet
  data_.gameData->Tutorials.push_back("ShowEventPass");
  EXPECT_EQ(data_.EnergyCap(), 150);
  data_.GetCollectibleById(DataController::ENERGY_ID).amount = 120;
  data_.gameData->EnergyTimeStamp = 12.0;
  // Both 120 and 119 lie below the raised cap of 150, so this is no fall from a full bar and the
  // running period keeps its stamp.
  data_.SetEnergy(119);
  EXPECT_EQ(data_.gameData->EnergyTimeStamp, 12.0);
}

TEST_F(DataControllerTest, SpendingDuringUnlimitedEnergyCostsNothingAndIsNotCounted) {
  std::vector<std::pair<int, int>> counted;
  TestServices::Get().dailyMissionsAddValue = [&](int id, int value) { counted.emplace_back(id, value); };
  data_.GetCollectibleById(DataController::ENERGY_ID).amount = 50;
  data_.AddEnergy(-1, false);
  EXPECT_EQ(data_.Energy(), 49);
  // The spend is reported as a positive amount: a change of -1 arrives as value 1 under id 3.
  EXPECT_EQ(counted, (std::vector<std::pair<int, int>>{{3, 1}}));

  data_.AddUnlimitedEnergy(5);
  // Only the negative change is dropped while unlimited energy runs. The gain of 4 further down
  // still applies and takes 49 to 53.
  data_.AddEnergy(-1, false);
  EXPECT_EQ(data_.Energy(), 49);
  EXPECT_EQ(counted.size(), 1u);
  data_.AddEnergy(4, false);
  EXPECT_EQ(data_.Energy(), 53);
}

TEST_F(DataControllerTest, UnlimitedEnergySettlesThePassedTimeOnceBeforeAddingMinutes) {
  data_.AddUnlimitedEnergy(5);
  EXPECT_EQ(data_.UnlimitedEnergyDuration(), 300);
  EXPECT_DOUBLE_EQ(data_.UnlimitedEnergyTimeStamp(), Now());

  clock_.Advance(std::chrono::seconds{100});
  EXPECT_TRUE(data_.IsUnlimitedEnergy());
  data_.AddUnlimitedEnergy(10);
  // Minutes are kept as seconds. 100 of the first 300 have passed, so 200 remain and 10 minutes
  // add 600. The stamp must move to now in the same step, or those 100 seconds would be subtracted
  // again later.
  EXPECT_EQ(data_.UnlimitedEnergyDuration(), 200 + 600);
  EXPECT_DOUBLE_EQ(data_.UnlimitedEnergyTimeStamp(), Now());

  clock_.Advance(std::chrono::seconds{800});
  // Exactly 800 of the 800 seconds have passed, so the end moment itself already counts as
  // expired.
  EXPECT_FALSE(data_.IsUnlimitedEnergy());
  clock_.Advance(std::chrono::seconds{1000});
  data_.AddUnlimitedEnergy(5);  // expired time counts as nothing, never below zero
  EXPECT_EQ(data_.UnlimitedEnergyDuration(), 300);
  data_.SetUnlimitedEnergyDuration(-5);
  EXPECT_EQ(data_.UnlimitedEnergyDuration(), 0);
}

TEST_F(DataControllerTest, InventoryStaysAscendingByItemValueAndEqualValuesKeepTheirOrder) {
  auto item = [](const char* id, const char* instance) {
    IngameItemData d(id, {});
    d.InstanceID = instance;
    return d;
  };
  // The starting list is out of order, so the add has to sort the entries already present as well
  // as place the new one.
  data_.gameData->IIDInInventory = {item("204_4_3", "a"), item("2_1_2", "b")};
  data_.AddItemInventory(item("2_1_1", "c"));
  std::vector<std::string> ids;
  for (const auto& d : data_.gameData->IIDInInventory) ids.push_back(d.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"2_1_1", "2_1_2", "204_4_3"}));

  data_.AddItemInventory(item("2_1_1", "d"));
  EXPECT_EQ(data_.gameData->IIDInInventory[0].InstanceID, "c");
  EXPECT_EQ(data_.gameData->IIDInInventory[1].InstanceID, "d");
  data_.RemoveItemInventory(item("2_1_1", "c"));
  // Four entries were held before this removal, so AddItemInventory does not itself stop at three;
  // the limit shows in CanPutItemInInventory.
  EXPECT_EQ(data_.gameData->IIDInInventory.size(), 3u);
  EXPECT_EQ(data_.GetAmountItemInventory(), "3/3");
  EXPECT_FALSE(data_.CanPutItemInInventory());
}

TEST_F(DataControllerTest, VersionCheck) {
  struct Case {
    const char* remote;
    const char* installed;
    bool upToDate;
  } cases[] = {
      {"1.2", "1.3", true},     {"1.2", "1.1", false}, {"1.2", "1.2", true},    {"", "1.0", true},
      {"1..3", "1.5.2", false}, {"2", "1.9", false},   {"1.2.1", "1.2", false}, {"1.x", "1.0", true},
  };
  // The remote version acts as a minimum that the installed one must reach. An empty remote
  // version demands nothing, and a part missing from the installed version counts against it: 1.2
  // does not satisfy 1.2.1.
  for (const auto& c : cases) {
    data_.version.androidVersion = c.remote;
    data_.installedVersion = c.installed;
    EXPECT_EQ(data_.CheckVersion(), c.upToDate) << c.remote << " vs " << c.installed;
  }
}

TEST_F(DataControllerTest, RaisingTheLevelRaisesTheStoredLevelButNeverLowersIt) {
  std::vector<int> unlocks;
  TestServices::Get().dailyTasksCheckNewDailyUnlock = [&](int level) { unlocks.push_back(level); };
  data_.SetLevel(5);
  EXPECT_EQ(prefs_->GetInt("CURRENT_PLAYER_LEVEL", 1), 5);
  // The record follows the call down to 3 while the preference keeps the highest level, 5. The
  // unlock check runs for both calls, even the lowering one.
  data_.SetLevel(3);
  EXPECT_EQ(prefs_->GetInt("CURRENT_PLAYER_LEVEL", 1), 5);
  EXPECT_EQ(data_.Level(), 3);
  EXPECT_EQ(unlocks, (std::vector<int>{5, 3}));
}

TEST_F(DataControllerTest, TableLookupsFindTheFirstMatchOrNothing) {
  ASSERT_NE(data_.GetPlayerLevelData(1), nullptr);
  EXPECT_EQ(data_.GetPlayerLevelData(100000), nullptr);
  // Must stop the test here, because front() on an empty list is undefined.
  ASSERT_FALSE(data_.ListGameTasks.empty());
  const std::string first = data_.ListGameTasks.front().TaskID;
  EXPECT_EQ(data_.GetGameTaskData(first), &data_.ListGameTasks.front());
  EXPECT_EQ(data_.GetGameTaskData("no_such_task"), nullptr);
  EXPECT_EQ(data_.GetItemDataBase("no_such_item"), nullptr);

  // A second preparation appends another copy of the order table; lookups still find the first.
  const auto rows = data_.ListGameTasks.size();
  data_.PrepareGameData();
  EXPECT_EQ(data_.ListGameTasks.size(), 2 * rows);
  EXPECT_EQ(data_.GetGameTaskData(first), &data_.ListGameTasks.front());
}

TEST_F(DataControllerTest, DoneTutorialsAreRecordedOnceAndSaved) {
  // With the file gone, its return proves that AddDoneTutorial saves by itself.
  std::filesystem::remove(DataFile());
  data_.AddDoneTutorial("ShowEventPass");
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
  data_.AddDoneTutorial("ShowEventPass");
  EXPECT_EQ(std::count(data_.gameData->Tutorials.begin(), data_.gameData->Tutorials.end(), "ShowEventPass"),
            1);
  EXPECT_TRUE(data_.IsDoneTutorial("ShowEventPass"));
}

TEST_F(DataControllerTest, DiscoveryRewardsAreOfferedOncePerListedItem) {
  std::vector<std::string> shown;
  TestServices::Get().showDiscoveryReward = [&](const std::string& id, int) { shown.push_back(id); };
  data_.DiscoveryList = {"101_1_3"};
  data_.CheckGetReward("101_1_3", 3);
  // The repeat for a listed item and the call for an unlisted one must both stay silent.
  data_.CheckGetReward("101_1_3", 3);
  data_.CheckGetReward("101_1_4", 4);
  EXPECT_EQ(shown, (std::vector<std::string>{"101_1_3"}));
}

}  // namespace
}  // namespace mk
