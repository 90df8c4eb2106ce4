/*
 * Runs the game as a separate headless process, once per start, and judges it by its script
 * replies and the files it leaves. A data folder per test carries the save, backup, preferences
 * and analytics from one start to the next, while the clock and seed are fixed on the command
 * line. Tests that need both a save and a backup make two starts first; some then edit those files
 * with the save key and start again to see what the game makes of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "core/util/ToolHelper.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

constexpr const char* kClock = "2027-03-01 10:00:00";
const std::filesystem::path kScenarios = std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "scenarios";

double ClockBase() {
  using namespace std::chrono;
  // Must name the same instant as kClock, since the energy test compares stamps with the clock
  // given to the process.
  return ToolHelper::ConvertToUnixTime(DateTime{sys_days{2027y / March / 1}.time_since_epoch() + hours{10}});
}

class StartupScenarioTest : public ::testing::Test {
 public:
  ScriptReplies Run(const std::string& script, int seed = 1) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--clock", kClock, "--seed",
                           std::to_string(seed), "--script", (kScenarios / script).string()});
    return ScriptReplies::Of(run);
  }

  // A first start (consent accepted) and a second one, leaving a save and a backup.
  void TwoStarts() {
    ASSERT_EQ(Run("first_start_accept_consent.txt").exitCode, 0);
    ASSERT_EQ(Run("later_start.txt").exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(Data()));
    ASSERT_TRUE(std::filesystem::exists(BackUp()));
  }

  std::filesystem::path Data() const { return dir_ / "data.dat"; }
  std::filesystem::path BackUp() const { return dir_ / "dataBackUp.dat"; }

  GameData Read(const std::filesystem::path& path) {
    return SaveFile::Decode(engine::ReadFile(path).value(), key_);
  }
  void Write(const std::filesystem::path& path, const GameData& data) {
    ASSERT_TRUE(SaveFile::Write(path, data, key_));
  }
  // Finds the entry or appends one with amount 0, so an id the save lacks can be assigned too. Use
  // the reference at once: a later append may move the entries.
  static int& Amount(GameData& data, int id) {
    for (auto& c : data.collectibles) {
      if (c.id == id) return c.amount;
    }
    return data.collectibles.emplace_back(id, 0).amount;
  }
  static int Amount(const nlohmann::json& state, int id) {
    for (const auto& c : state["data"]["collectibles"]) {
      if (c["id"] == id) return c["amount"];
    }
    // Tells an id that is absent from the state apart from one with amount 0.
    return -1;
  }

  int AnalyticsCount(const std::string& event) {
    std::ifstream in(dir_ / "analytics.jsonl");
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      // Parsing without exceptions turns a malformed line into a discarded value, which is
      // skipped; a missing file simply counts as 0.
      auto json = nlohmann::json::parse(line, nullptr, false);
      if (!json.is_discarded() && json.value("event", "") == event) ++count;
    }
    return count;
  }

  TempFolder dir_;
  std::string key_ = mk::testing::SaveKey();
};

TEST_F(StartupScenarioTest, FirstStartWritesANewGameAndTheSecondStartItsBackup) {
  ScriptReplies first = Run("first_start_accept_consent.txt");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto& atConsent = first.lines.at(0);
  EXPECT_TRUE(atConsent["consentPopup"]);
  EXPECT_EQ(atConsent["timeScale"], 0.0);
  EXPECT_EQ(atConsent["scene"], "");
  const auto state = first.Last("data");
  EXPECT_EQ(Amount(state, 1000000), 40 + 10);
  EXPECT_EQ(Amount(state, 2000000), 10 + 10);
  EXPECT_EQ(state["scene"], "Decoration");
  EXPECT_EQ(state["transitions"], 1);
  EXPECT_EQ(state["adsConsent"], true);
  EXPECT_EQ(first.Last("scenes")["scenes"], nlohmann::json::array({"Decoration"}));
  EXPECT_TRUE(std::filesystem::exists(Data()));
  EXPECT_FALSE(std::filesystem::exists(BackUp()));

  ScriptReplies second = Run("later_start.txt");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(std::filesystem::exists(BackUp()));
  // Still 50: the second start does not add the 40 or the 10 again.
  EXPECT_EQ(Amount(second.Last("data"), 1000000), 50);
  EXPECT_EQ(Read(BackUp()).Level, 1);
}

// Each case spoils the save or its surroundings in another way and expects the same outcome: the
// backup is loaded and its content ends up in the save file. A case with a null event checks no
// analytics event besides UsingBackUpData.
TEST_F(StartupScenarioTest, ABrokenOrInvalidSaveIsRestoredFromTheBackup) {
  struct Case {
    const char* name;
    std::function<void(StartupScenarioTest&)> spoil;
    const char* event;
  } cases[] = {
      {"cut short",
       [](StartupScenarioTest& t) {
         auto bytes = engine::ReadFile(t.Data()).value();
         engine::WriteFileAtomically(t.Data(), bytes.substr(0, bytes.size() - 40));
       },
       "ErrorDeserializeData"},
      {"garbage", [](StartupScenarioTest& t) { engine::WriteFileAtomically(t.Data(), "garbage\x00\x01"); },
       "ErrorDeserializeData"},
      {"empty board",
       [](StartupScenarioTest& t) {
         GameData d = t.Read(t.Data());
         d.IIDOnBoard.clear();
         t.Write(t.Data(), d);
       },
       "NoItemOnBoard"},
      {"level below CURRENT_PLAYER_LEVEL",
       [](StartupScenarioTest& t) {
         // The starts leave the player at level 1, so a preference of 2 is already above the level
         // in the save.
         engine::PreferenceStore prefs(t.dir_ / "prefs.sqlite3");
         prefs.SetInt("CURRENT_PLAYER_LEVEL", 2);
         prefs.Save();
       },
       nullptr},
      {"only a backup", [](StartupScenarioTest& t) { std::filesystem::remove(t.Data()); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the folder also removes the analytics log, so the counts of 1 below belong to this
    // case alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      std::filesystem::remove_all(entry);
    TwoStarts();
    GameData backup = Read(BackUp());
    // Marks the backup with an amount the save does not have (a new game has 50), so 777 after the
    // next start shows which file was used. The mark goes in before the save is spoiled.
    Amount(backup, 1000000) = 777;
    Write(BackUp(), backup);
    c.spoil(*this);

    ScriptReplies run = Run("later_start.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = run.Last("data");
    EXPECT_EQ(Amount(state, 1000000), 777);
    EXPECT_EQ(state["scene"], "Decoration");
    GameData written = Read(Data());
    EXPECT_EQ(Amount(written, 1000000), 777);
    EXPECT_EQ(AnalyticsCount("UsingBackUpData"), 1);
    if (c.event) {
      EXPECT_EQ(AnalyticsCount(c.event), 1);
    }
  }
}

TEST_F(StartupScenarioTest, EnergyRegainedWhileClosedMovesTheStampSoNothingIsCreditedTwice) {
  TwoStarts();
  GameData data = Read(Data());
  // Energy at 95 with a stamp 600 seconds before the run's clock must come back as 100. The stamp
  // must land on the clock's start, because one left in the past would let the next start credit
  // the same time again.
  Amount(data, 3000000) = 95;
  data.EnergyTimeStamp = ClockBase() - 600;
  Write(Data(), data);
  ScriptReplies run = Run("later_start.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto state = run.Last("data");
  EXPECT_EQ(Amount(state, 3000000), 100);
  EXPECT_DOUBLE_EQ(state["data"]["EnergyTimeStamp"].get<double>(), ClockBase());
}

TEST_F(StartupScenarioTest, TheFirstGameSceneDependsOnTheLevelAndACoinFlip) {
  TwoStarts();
  for (int level : {3, 5}) {
    GameData data = Read(Data());
    data.Level = level;
    Write(Data(), data);
    std::set<std::string> scenes;
    // Eight seeds are run for each level. At level 3 they must all open Decoration; at level 5
    // both scenes must turn up at least once, which depends on the seeds giving both sides of the
    // coin.
    for (int seed = 1; seed <= 8; ++seed) {
      ScriptReplies run = Run("later_start.txt", seed);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      scenes.insert(run.Last("data")["scene"].get<std::string>());
    }
    if (level <= 3) {
      EXPECT_EQ(scenes, (std::set<std::string>{"Decoration"}));
    } else {
      EXPECT_EQ(scenes, (std::set<std::string>{"Decoration", "Merge"}));
    }
  }
}

TEST_F(StartupScenarioTest, GameScenesChangeBehindTheCurtainAndResetCarriesOn) {
  TwoStarts();
  ScriptReplies run = Run("scene_round_trip.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> scenes;
  for (const auto& line : run.lines) {
    if (line.contains("scenes")) scenes.push_back(line["scenes"]);
  }
  ASSERT_EQ(scenes.size(), 3u);
  // Each list holds a single name, so the scene being left must be unloaded and not merely
  // inactive.
  EXPECT_EQ(scenes[0], nlohmann::json::array({"Merge"}));
  EXPECT_EQ(scenes[1], nlohmann::json::array({"Decoration"}));
  EXPECT_EQ(scenes[2], nlohmann::json::array({"Decoration"}));
  EXPECT_EQ(run.Last("transitions")["transitions"], 5);
}

// A script's switch waits for a change under way, however soon it comes:
// in the same frame as the last request or half a second after it.
TEST_F(StartupScenarioTest, AScriptsSceneSwitchAlwaysHappens) {
  TwoStarts();
  GameRun run = RunGame(
      {"--headless", "--data-dir", dir_.Path().string(), "--clock", kClock, "--seed", "1", "--script", "-"},
      "run 8\nstate\ngoto Merge\ngoto Decoration\nuntil scene Decoration 10\n"
      "goto Merge\nrun 0.5\ngoto Decoration\nuntil scene Decoration 10\n"
      "state\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<nlohmann::json> states;
  int switches = 0;
  for (const auto& text : run.Lines()) {
    const auto line = nlohmann::json::parse(text);
    EXPECT_FALSE(line.contains("error")) << text;
    if (line.contains("requested")) {
      ++switches;
      EXPECT_TRUE(line["accepted"]) << text;
    }
    if (line.contains("transitions")) states.push_back(line);
  }
  EXPECT_EQ(switches, 4);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1]["scene"], "Decoration");
  // Two pairs of switches, one issued back to back and one half a second apart, must add exactly
  // four transitions. Taking the difference leaves out those made before the first state line.
  EXPECT_EQ(states[1]["transitions"].get<int>() - states[0]["transitions"].get<int>(), 4);
}

}  // namespace
}  // namespace mk
