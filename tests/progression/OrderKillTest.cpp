// Orders finished while the game is killed at random moments: every restart
// shows each order finished and paid once, or not finished, its items still
// on the board.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/data/TableRecords.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRecord.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/KillRounds.h"
#include "support/PlayedTutorials.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

const std::filesystem::path kData = MK_SOURCE_DATA_DIR;
constexpr const char* kClock = "2027-03-01 10:00:00";

// No test ad loads, so no interstitial holds the finishes up and the kill moments stay comparable.
pid_t Spawn(const std::filesystem::path& dataDir, const std::filesystem::path& script) {
  return SpawnGame({"--headless", "--data-dir", dataDir.string(), "--set", "ads.test_policy=none", "--clock",
                    kClock, "--script", script.string()});
}

int Amount(const GameData& data, int id) {
  for (const auto& c : data.collectibles) {
    if (c.id == id) return c.amount;
  }
  return 0;
}

std::map<std::string, int> ItemsOnBoard(const GameData& data) {
  std::map<std::string, int> counts;
  for (const auto& item : data.IIDOnBoard) ++counts[item.ID];
  return counts;
}

// The coin and gem values of the value items, by item level (the registry's tables).
const std::vector<int> kGold{1, 3, 8, 20, 50, 120};
const std::vector<int> kGem{1, 3, 7, 16};

struct Pay {
  int coins = 0, gems = 0;
};

Pay PayOf(const GameTask& task) {
  Pay pay;
  for (const auto& r : task.Rewards) {
    const int count = std::stoi(r.Value);
    const int type = std::stoi(r.Key.substr(0, r.Key.find('_')));
    const int level = std::stoi(r.Key.substr(r.Key.rfind('_') + 1));
    if (type == 204) pay.coins += count * kGold.at(level - 1);
    if (type == 206) pay.gems += count * kGem.at(level - 1);
  }
  return pay;
}

TEST(OrderKillTest, AKilledFinishNeverPaysTwiceNorLosesAnOrder) {
  TempFolder dir;
  const std::string key = mk::testing::SaveKey();
  std::map<std::string, GameTask> tasks;
  for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / "task_data.json").value())) {
    auto task = engine::JsonRecord::FromJson<GameTask>(row.dump());
    tasks[task.TaskID] = task;
  }
  std::vector<std::string> level1;
  for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / "Level_Data.json").value())) {
    if (row["Level"] == 1) level1 = row["TaskRequire"].get<std::vector<std::string>>();
  }
  ASSERT_FALSE(level1.empty());

  GameRun first = RunGame({"--headless", "--data-dir", dir.Path().string(), "--set", "ads.test_policy=none",
                           "--clock", kClock, "--script", "-"},
                          "run 4\nconsent accept\nrun 4\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  GameData start = SaveFile::Decode(engine::ReadFile(dir / "data.dat").value(), key);
  // Every order of level 1 can be finished from the board.
  std::set<int> used;
  for (const auto& item : start.IIDOnBoard) used.insert(item.Point.ToArrayIndex());
  int cell = 0, next = 0;
  for (const auto& id : level1) {
    for (const auto& line : tasks.at(id).CompleteCondition) {
      for (int n = 0; n < std::stoi(line.Value); ++n) {
        while (used.contains(cell)) ++cell;
        ASSERT_LT(cell, 63);
        used.insert(cell);
        IngameItemData item;
        item.ID = line.Key;
        item.Point = Point(cell);
        item.InstanceID = "kill-" + std::to_string(next++);
        start.IIDOnBoard.push_back(item);
      }
    }
  }
  MarkIntroductionsPlayed(
      start);  // the kills are about finishing orders, not the merge screen's introductions
  ASSERT_TRUE(SaveFile::Write(dir / "data.dat", start, key));
  const int coins0 = Amount(start, 1000000), gems0 = Amount(start, 2000000);
  const auto items0 = ItemsOnBoard(start);

  const auto script = dir / "finish.txt";
  {
    std::ofstream out(script);
    out << "run 5\ngoto Merge\nrun 2\n";
    for (const auto& id : level1)
      out << "tap TaskCanvas/TaskViewport/TaskContainer/" << id << "/BtnFinish\nrun 0.5\n";
    out << "run 1\nquit\n";
  }
  const auto begin = std::chrono::steady_clock::now();
  GameRun timing = RunGame({"--headless", "--data-dir", (dir / "timing").string(), "--set",
                            "ads.test_policy=none", "--clock", kClock, "--script", "-"},
                           "run 7\nrun 6.5\nquit\n");
  ASSERT_EQ(timing.exitCode, 0) << timing.err;
  const int startMs = MillisSince(begin);
  // Most kills land while the orders are being finished, a few before. A
  // loaded machine runs the game slower than the timing run did: each round
  // that finished nothing new moves the window later.
  const int latestMs = startMs + 100;
  const KillPlan plan{
      .rounds = KillRoundCount(30, 4), .seed = 19, .window = {latestMs / 3, latestMs}, .laterPercent = 25};

  std::size_t lastDone = 0;
  const auto check = [&](KillRound& round) {
    const GameData data = SaveFile::Decode(engine::ReadFile(dir / "data.dat").value(), key);
    std::set<std::string> done(data.DoneTasks.begin(), data.DoneTasks.end());
    ASSERT_EQ(done.size(), data.DoneTasks.size()) << "an order was finished twice";
    Pay paid;
    auto items = items0;
    for (const auto& id : done) {
      const auto pay = PayOf(tasks.at(id));
      paid.coins += pay.coins;
      paid.gems += pay.gems;
      for (const auto& line : tasks.at(id).CompleteCondition) items[line.Key] -= std::stoi(line.Value);
    }
    // Once every order is done, the restaurant's next load levels up: level 1
    // pays "204_4_2" x2 and "206_4_1".
    ASSERT_LE(data.Level, 2);
    if (data.Level == 2) {
      ASSERT_EQ(done.size(), level1.size());
      paid.coins += 6;
      paid.gems += 1;
    }
    ASSERT_EQ(Amount(data, 1000000), coins0 + paid.coins);
    ASSERT_EQ(Amount(data, 2000000), gems0 + paid.gems);
    auto board = ItemsOnBoard(data);
    for (const auto& [id, count] : items) ASSERT_EQ(board[id], count) << id;
    round.news = done.size() > lastDone;
    round.tooEarly = done.size() == lastDone && done.size() < level1.size();
    lastDone = done.size();
  };
  int advanced = 0;
  ASSERT_NO_FATAL_FAILURE(advanced = KillRounds(
                              plan, [&] { return Spawn(dir.Path(), script); }, check));
  RecordProperty("rounds_with_finished_orders", advanced);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // The sanitizer builds run too few rounds for a kill to be sure to land mid-finish.
  EXPECT_GE(advanced, 1) << "no kill landed while orders were finished";
#endif

  // A last full run finishes what is left, each order once, and offers none of them again.
  GameRun last = RunGame({"--headless", "--data-dir", dir.Path().string(), "--set", "ads.test_policy=none",
                          "--clock", kClock, "--script", script.string()});
  const GameData end = SaveFile::Decode(engine::ReadFile(dir / "data.dat").value(), key);
  std::set<std::string> done(end.DoneTasks.begin(), end.DoneTasks.end());
  EXPECT_EQ(done.size(), end.DoneTasks.size());
  EXPECT_EQ(done, std::set<std::string>(level1.begin(), level1.end()));
  Pay all;
  for (const auto& id : level1) {
    all.coins += PayOf(tasks.at(id)).coins;
    all.gems += PayOf(tasks.at(id)).gems;
  }
  const int levelPay = end.Level == 2 ? 1 : 0;
  EXPECT_EQ(Amount(end, 1000000), coins0 + all.coins + 6 * levelPay);
  EXPECT_EQ(Amount(end, 2000000), gems0 + all.gems + levelPay);
}

}  // namespace
}  // namespace mk
