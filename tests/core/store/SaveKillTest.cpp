#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/KillRounds.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// Starts the game on `script` with its output discarded; returns its process id.
pid_t Spawn(const std::filesystem::path& dataDir, const std::filesystem::path& script) {
  return SpawnGame({"--headless", "--data-dir", dataDir.string(), "--clock", "2027-03-01 10:00:00",
                    "--script", script.string()});
}

int CoinsOf(const GameData& data) {
  for (const auto& c : data.collectibles) {
    if (c.id == 1000000) return c.amount;
  }
  return -1;
}

// The game saves every frame while it is killed at random moments; every
// restart must find the latest save or an earlier one of the same game, never
// a torn file, a restore from the backup or a new game.
TEST(SaveKillTest, AKilledGameAlwaysLeavesAValidSaveOfTheSameGame) {
  TempFolder dir;
  const std::string key = mk::testing::SaveKey();
  GameRun first = RunGame(
      {"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--script", "-"},
      "run 4\nconsent accept\nrun 4\nsave 1000\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;

  const auto script = dir / "play.txt";
  {
    std::ofstream out(script);
    out << "run 3.5\n";
    for (int i = 0; i < 20000; ++i) out << "save 1\nframes 1\n";
    out << "quit\n";
  }

  // Kill moments spread over the start (before any save) and well into the saving.
  const auto startBegin = std::chrono::steady_clock::now();
  GameRun timing = RunGame(
      {"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--script", "-"},
      "run 3.5\nquit\n");
  ASSERT_EQ(timing.exitCode, 0) << timing.err;
  const int startMs = MillisSince(startBegin);
  int lastCoins = CoinsOf(SaveFile::Decode(engine::ReadFile(dir / "data.dat").value(), key));
  ASSERT_GE(lastCoins, 1000);
  const int rounds = KillRoundCount(50, 5);
  // While too few kills land after a new save, the next ones move later.
  const KillPlan plan{
      .rounds = rounds, .seed = 20270301, .window = {startMs / 2, startMs * 2 + 100}, .laterMs = startMs / 4};
  const auto check = [&](KillRound& round) {
    const auto bytes = engine::ReadFile(dir / "data.dat");
    ASSERT_TRUE(bytes.has_value());
    GameData data;
    ASSERT_NO_THROW(data = SaveFile::Decode(*bytes, key));
    ASSERT_FALSE(data.IIDOnBoard.empty());
    const int coins = CoinsOf(data);
    ASSERT_GE(coins, lastCoins);
    round.news = coins > lastCoins;
    round.tooEarly = (round.newsBefore + round.news) * 4 < round.index + 1;
    lastCoins = coins;
  };
  int advanced = 0;
  ASSERT_NO_FATAL_FAILURE(advanced = KillRounds(
                              plan, [&] { return Spawn(dir.Path(), script); }, check));
  RecordProperty("rounds_with_new_saves", advanced);
  // How many land there depends on the machine's speed; that some do is what
  // makes the rounds a test of a kill during the saving.
  EXPECT_GT(advanced, 0) << "no kill landed after a new save, of " << rounds;

  // A last normal start loads that save as it is.
  GameRun last = RunGame(
      {"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--script", "-"},
      "run 8\nstate\nquit\n");
  ASSERT_EQ(last.exitCode, 0) << last.err;
  std::ifstream analytics(dir / "analytics.jsonl");
  std::string text((std::istreambuf_iterator<char>(analytics)), {});
  EXPECT_EQ(text.find("UsingBackUpData"), std::string::npos);
  EXPECT_EQ(text.find("ErrorDeserializeData"), std::string::npos);
  EXPECT_NE(last.out.find("\"amount\":" + std::to_string(lastCoins)), std::string::npos);
}

}  // namespace
}  // namespace mk
