#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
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

// MK_KILL_ROUNDS sets the count (the stress run uses hundreds). A sanitizer
// build starts the game about fifteen times slower, so it defaults to fewer.
int Rounds() {
  if (const char* env = std::getenv("MK_KILL_ROUNDS")) return std::max(1, std::atoi(env));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return 5;
#else
  return 50;
#endif
}

// The game saves every frame while it is killed at random moments; every
// restart must find the latest save or an earlier one of the same game, never
// a torn file, a restore from the backup or a new game.
TEST(SaveKillTest, AKilledGameAlwaysLeavesAValidSaveOfTheSameGame) {
  TempFolder dir;
  const std::string key = engine::Settings::LoadFrom(
                              std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json", "/nonexistent", {})
                              .GetString("save.key");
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
  const int startMs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startBegin)
          .count());
  std::mt19937 random(20270301);
  std::uniform_int_distribution<int> delayMs(startMs / 2, startMs * 2 + 100);
  int lastCoins = CoinsOf(SaveFile::Decode(engine::ReadFile(dir / "data.dat").value(), key));
  ASSERT_GE(lastCoins, 1000);
  const int rounds = Rounds();
  int advanced = 0;
  // A machine that grew slower than during the timing run starts later: while
  // too few kills land after a new save, the next ones move later.
  int laterMs = 0;
  for (int round = 0; round < rounds; ++round) {
    const pid_t pid = Spawn(dir.Path(), script);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random) + laterMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const auto bytes = engine::ReadFile(dir / "data.dat");
    ASSERT_TRUE(bytes.has_value()) << "round " << round;
    GameData data;
    ASSERT_NO_THROW(data = SaveFile::Decode(*bytes, key)) << "round " << round;
    ASSERT_FALSE(data.IIDOnBoard.empty()) << "round " << round;
    const int coins = CoinsOf(data);
    ASSERT_GE(coins, lastCoins) << "round " << round;
    advanced += coins > lastCoins;
    if (advanced * 4 < round + 1) laterMs += startMs / 4;
    lastCoins = coins;
  }
  RecordProperty("rounds_with_new_saves", advanced);
  EXPECT_GE(advanced, rounds / 4) << "too few kills landed while the game was saving";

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
