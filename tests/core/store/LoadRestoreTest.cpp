/*
 * Starts the store repeatedly over the same folder and checks which file it trusts: the save, its
 * backup, or a new game when neither can be used. Each Loaded() call acts as one application
 * start, so a test arranges the files and preferences, calls it, and inspects the record, the
 * files and the analytics events. The first start writes only the save; a later start that finds
 * it valid writes the backup. The remaining tests cover energy settled for the time spent closed,
 * cloud post requests and a failing write.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/store/SaveFile.h"
#include "core/store/StoreFixture.h"
#include "platform/AtomicFile.h"
#include "support/TestServices.h"

namespace mk {
namespace {

using testing::StoreFixture;

// The helpers are public because the spoiling functions below call WriteRecord through a
// LoadRestoreTest reference, which protected access would not allow from a test's own subclass.
class LoadRestoreTest : public StoreFixture {
 public:
  std::string Key() const { return settings_.GetString("save.key"); }

  // A finished first start: a saved new game, plus a backup of it.
  GameData FirstAndSecondStart() {
    Loaded();
    // Returned as a copy, so a test can alter it and write it back without touching the live
    // store.
    return *Loaded().gameData;
  }

  void WriteRecord(const std::filesystem::path& path, const GameData& data) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(SaveFile::Write(path, data, Key()));
  }

  GameData ReadRecord(const std::filesystem::path& path) {
    return SaveFile::Decode(engine::ReadFile(path).value(), Key());
  }

  int CoinsOf(const GameData& data) {
    for (const auto& c : data.collectibles) {
      if (c.id == DataController::COIN_ID) return c.amount;
    }
    // Tells a record without a coin entry apart from one that holds zero coins.
    return -1;
  }
};

TEST_F(LoadRestoreTest, AFirstStartWritesANewGameAndNoBackup) {
  int dailyResets = 0, missionResets = 0;
  TestServices::Get().dailyTasksResetDailyTask = [&] { ++dailyResets; };
  TestServices::Get().dailyMissionsReSetDailyMissions = [&] { ++missionResets; };
  auto& data = Loaded();
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
  EXPECT_FALSE(std::filesystem::exists(BackUpFile()));
  EXPECT_EQ(data.Gold(), 40 + 10);
  EXPECT_EQ(data.Gem(), 10 + 10);
  EXPECT_EQ(data.Energy(), 100);
  EXPECT_EQ(data.Level(), 1);
  EXPECT_FALSE(data.gameData->IIDOnBoard.empty());
  EXPECT_FALSE(data.gameData->ListInitItemIDs.empty());
  ASSERT_NE(data.GetPlayerLevelData(1), nullptr);
  // Every open order of the level is current (the level queue offers the first four as cards).
  const auto& all = data.GetPlayerLevelData(1)->TaskRequire;
  EXPECT_EQ(data.gameData->CurrentTasks, all);
  EXPECT_EQ(data.ListGameCurrentTasks.size(), data.gameData->CurrentTasks.size());
  EXPECT_EQ(dailyResets, 1);
  EXPECT_EQ(missionResets, 1);
  // Read back from disk, so the starting coins are known to be in the file and not just in memory.
  EXPECT_EQ(CoinsOf(ReadRecord(DataFile())), 50);
}

TEST_F(LoadRestoreTest, AValidSaveRefreshesTheBackupWithoutRewritingTheSave) {
  Loaded();
  const auto saveBytes = engine::ReadFile(DataFile()).value();
  // Moves time on so that the backup's SaveTime can be told from the first start's; the save's
  // unchanged bytes show that it kept its old stamp.
  clock_.Advance(std::chrono::hours{1});
  Loaded();
  EXPECT_EQ(engine::ReadFile(DataFile()).value(), saveBytes);
  ASSERT_TRUE(std::filesystem::exists(BackUpFile()));
  const GameData backup = ReadRecord(BackUpFile());
  EXPECT_DOUBLE_EQ(backup.SaveTime, Now());
  EXPECT_EQ(CoinsOf(backup), 50);
  EXPECT_EQ(analytics_->Count("UsingBackUpData"), 0);
}

TEST_F(LoadRestoreTest, ABrokenOrInvalidSaveIsReplacedFromTheBackup) {
  struct Case {
    const char* name;
    // Receives its own copy of the good record, so clearing the board or the level here does not
    // alter the one compared later.
    std::function<void(LoadRestoreTest&, GameData)> spoil;
    const char* event;
  } cases[] = {
      {"cut short",
       [](LoadRestoreTest& t, GameData) {
         auto bytes = engine::ReadFile(t.DataFile()).value();
         engine::WriteFileAtomically(t.DataFile(), bytes.substr(0, bytes.size() / 2));
       },
       "ErrorDeserializeData"},
      {"garbage",
       [](LoadRestoreTest& t, GameData) { engine::WriteFileAtomically(t.DataFile(), "\x01\x02garbage"); },
       "ErrorDeserializeData"},
      {"empty board",
       [](LoadRestoreTest& t, GameData d) {
         d.IIDOnBoard.clear();
         t.WriteRecord(t.DataFile(), d);
       },
       "NoItemOnBoard"},
      {"level 0",
       [](LoadRestoreTest& t, GameData d) {
         d.Level = 0;
         t.WriteRecord(t.DataFile(), d);
       },
       "LevelEqual0"},
      {"level below the stored level",
       [](LoadRestoreTest& t, GameData d) {
         t.prefs_->SetInt("CURRENT_PLAYER_LEVEL", 2);
         t.WriteRecord(t.DataFile(), d);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a true first start. A leftover save, backup or stored level from the case
    // before, such as the level 2 set by the last one, would change which file is accepted.
    std::filesystem::remove(DataFile());
    std::filesystem::remove(BackUpFile());
    prefs_->DeleteAll();
    analytics_->events.clear();
    GameData good = FirstAndSecondStart();
    ASSERT_TRUE(std::filesystem::exists(BackUpFile()));
    // The backup holds 1000 coins; the main file is then spoiled.
    good.collectibles[0].amount = 1000;
    for (auto& col : good.collectibles) {
      if (col.id == DataController::COIN_ID) col.amount = 1000;
    }
    WriteRecord(BackUpFile(), good);
    c.spoil(*this, good);

    auto& data = Loaded();
    EXPECT_EQ(data.Gold(), 1000);
    // A level below the stored one has no event of its own and shows only as UsingBackUpData.
    if (c.event) {
      EXPECT_EQ(analytics_->Count(c.event), 1);
    }
    // The cases that rewrite the record also put 1000 coins in the main file, so this event, not
    // the coin amount, shows that the backup was used.
    EXPECT_EQ(analytics_->Count("UsingBackUpData"), 1);
    EXPECT_EQ(CoinsOf(ReadRecord(DataFile())), 1000);
    // Restoring also resets the stored level to the backup's. In the last case it goes from 2 back
    // to 1; otherwise the restored save would again be below it at the next start.
    EXPECT_EQ(prefs_->GetInt("CURRENT_PLAYER_LEVEL", 1), good.Level);
  }
}

TEST_F(LoadRestoreTest, ABrokenSaveWithoutABackupStartsANewGame) {
  // One start only, so no backup exists yet.
  Loaded();
  engine::WriteFileAtomically(DataFile(), "not a save");
  auto& data = Loaded();
  EXPECT_EQ(analytics_->Count("ErrorDeserializeData"), 1);
  EXPECT_EQ(data.Gold(), 50);
  EXPECT_FALSE(data.gameData->IIDOnBoard.empty());
}

TEST_F(LoadRestoreTest, OnlyABackupIsRestoredAndStillGetsItsOrdersAndItsDay) {
  GameData good = FirstAndSecondStart();
  std::filesystem::remove(DataFile());
  int setUps = 0;
  // Assigned after the first two starts, so it counts only calls made by the restoring one.
  TestServices::Get().dailyTasksSetUpListItemTaskRequiredType = [&] { ++setUps; };
  auto& data = Loaded();
  EXPECT_TRUE(std::filesystem::exists(DataFile()));
  EXPECT_EQ(analytics_->Count("UsingBackUpData"), 1);
  EXPECT_EQ(data.gameData->CurrentTasks, good.CurrentTasks);
  EXPECT_EQ(data.ListGameCurrentTasks.size(), good.CurrentTasks.size());
  EXPECT_EQ(setUps, 1);
}

TEST_F(LoadRestoreTest, EnergyRegainedWhileClosed) {
  // Marks rows whose exact period start is not predicted; those are checked only to lie within one
  // cooldown.
  constexpr double kSomewhereInThePeriod = -1;
  struct Case {
    int energy;
    double stampAgo;
    int expected;
    double stampAgoAfter;  // the running period's start, seconds before now
  } cases[] = {
      {95, 600, 100, 0},   // five whole periods
      {95, 659, 100, 59},  // the part period stays on the clock
      {50, 359, 52, 119},
      {95, -600, 90, 0},    // a clock turned back: the periods ahead are taken back, the period restarts now
      {95, -659, 90, 0},    // whole periods only
      {3, -3600, 0, 0},     // never below 0
      {95, -12000, 0, 0},   // as far back as a full bar
      {95, -12001, 95, 0},  // further ahead is a wrong date, not a turned-back clock: nothing taken
      {3, -2.0 * 86400, 3, 0},
      {120, 6000, 120, 6000},                   // above the cap: left alone
      {-40, 240, 2, 0},                         // a stored negative amount counts from 0
      {10, 1e300, 100, kSomewhereInThePeriod},  // a stamp from no real time
      {10, -1e300, 10, 0},
  };
  // One energy returns per 120 seconds. For 50 energy and 359 seconds, two whole periods give 52
  // and leave 359 - 240 = 119 seconds running. A stamp 659 seconds ahead takes back five whole
  // periods, 95 to 90, and restarts at now. The furthest accepted lead is 100 * 120 = 12000
  // seconds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.energy);
    SCOPED_TRACE(c.stampAgo);
    std::filesystem::remove(DataFile());
    std::filesystem::remove(BackUpFile());
    GameData good = FirstAndSecondStart();
    for (auto& col : good.collectibles) {
      if (col.id == DataController::ENERGY_ID) col.amount = c.energy;
    }
    // Subtracting makes a positive stampAgo lie in the past and a negative one in the future.
    good.EnergyTimeStamp = Now() - c.stampAgo;
    WriteRecord(DataFile(), good);
    auto& data = Loaded();
    EXPECT_EQ(data.Energy(), c.expected);
    const double ago = Now() - data.gameData->EnergyTimeStamp;
    if (c.stampAgoAfter == kSomewhereInThePeriod) {
      EXPECT_GE(ago, 0);
      EXPECT_LT(ago, DataController::ENERGY_COOLDOWN);
    } else {
      EXPECT_NEAR(ago, c.stampAgoAfter, 1e-6);
    }
  }
}

TEST_F(LoadRestoreTest, SavesRequestACloudPostAndALaterPlainSaveWithdrawsIt) {
  auto& data = Loaded();
  data.SaveData(true);
  EXPECT_TRUE(data.shouldPostData);
  // Each save overwrites the request flag, so the last call before the flag is read decides.
  data.SaveData(false);
  EXPECT_FALSE(data.shouldPostData);
  EXPECT_DOUBLE_EQ(data.gameData->SaveTime, Now());
}

TEST_F(LoadRestoreTest, AnUnwritableFolderFailsTheSaveAndKeepsTheOldFile) {
  auto& data = Loaded();
  const auto before = engine::ReadFile(DataFile()).value();
  // The parent folder does not exist, so the write cannot succeed. DataFile() still names the
  // original path, which lets the last check read the earlier save.
  data.dataPath = (dir_ / "missing-folder" / "data.dat").string();
  data.SaveData(false);
  EXPECT_FALSE(data.LastSaveSucceeded());
  EXPECT_EQ(engine::ReadFile(DataFile()).value(), before);
}

}  // namespace
}  // namespace mk
