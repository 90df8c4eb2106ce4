// The real game, headless, over a save at the passes' unlock level: the
// restaurant introduces the merge-ticket pass, merges earn its tickets, a free
// reward is claimed once across a restart and a paid track bought through the
// test store opens at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

const std::filesystem::path kData = MK_SOURCE_DATA_DIR;

struct Outcome {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;
  std::string err;
  std::string Errors() const {
    std::string text;
    for (const auto& l : lines)
      if (l.contains("error")) text += l.dump() + "\n";
    return text;
  }
  std::vector<nlohmann::json> With(const std::string& field) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l.contains(field)) out.push_back(l);
    return out;
  }
};

nlohmann::json Pref(const nlohmann::json& prefsLine, const std::string& key) {
  const auto& prefs = prefsLine["prefs"];
  return prefs.contains(key) ? prefs[key]["value"] : nlohmann::json();
}

int MergePassFirstLevel() {
  const auto rows = nlohmann::json::parse(engine::ReadFile(kData / "item_event_pass2_data.json").value());
  return rows["ItemEventPass"][0]["ticketRequire"].get<int>();
}

class PassPlayTest : public ::testing::Test {
 public:
  Outcome Run(const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir_.Path().string(), "--set",
                                     "ads.test_policy=none", "--set", "store.test_policy=approve", "--set",
                                     "store.test_delay=0", "--clock", "2027-03-01 10:00:00", "--seed", "5"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--script", "-"});
    GameRun run = RunGame(args, script);
    Outcome outcome{run.exitCode, {}, run.err};
    for (const auto& line : run.Lines()) outcome.lines.push_back(nlohmann::json::parse(line));
    return outcome;
  }

  std::string Key() {
    return engine::Settings::LoadFrom(kData / "settings.json", "/nonexistent", {}).GetString("save.key");
  }

  // A new game moved to level 8 with pairs of first-level items to merge.
  void SaveAtUnlockLevel(int pairs, const std::string& orderItemsOf = "", bool mergePassIntroduced = false,
                         int level = 8) {
    ASSERT_EQ(Run("run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n").exitCode, 0);
    GameData data = SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), Key());
    data.Level = level;
    data.IIDOnBoard.clear();
    for (int i = 0; i < pairs * 2; ++i) {
      IngameItemData item;
      item.ID = "2_1_1";
      item.Point = Point(i % 7, i / 7);
      item.InstanceID = "pair-" + std::to_string(i);
      data.IIDOnBoard.push_back(item);
    }
    if (mergePassIntroduced) data.Tutorials.push_back("ShowEventPass2");
    data.Tutorials.push_back("ShowEventRank2");  // the rank event's first start would cover the board
    if (!orderItemsOf.empty()) {
      data.CurrentTasks.clear();
      for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / "Level_Data.json").value())) {
        if (row["Level"] != level) continue;
        for (const auto& id : row["TaskRequire"]) {
          if (id == orderItemsOf) break;
          data.DoneTasks.push_back(id.get<std::string>());
        }
      }
      for (const auto& task : nlohmann::json::parse(engine::ReadFile(kData / "task_data.json").value())) {
        if (task["TaskID"] != orderItemsOf) continue;
        int cell = pairs * 2;
        for (const auto& line : task["CompleteCondition"]) {
          for (int n = 0; n < std::stoi(line["Value"].get<std::string>()); ++n, ++cell) {
            IngameItemData item;
            item.ID = line["Key"].get<std::string>();
            item.Point = Point(cell % 7, cell / 7);
            item.InstanceID = "order-" + std::to_string(cell);
            data.IIDOnBoard.push_back(item);
          }
        }
      }
    }
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, Key()));
  }

  TempFolder dir_;
};

TEST_F(PassPlayTest, MergesEarnTicketsAndAFreeRewardIsClaimedOnceAcrossARestart) {
  SaveAtUnlockLevel(20);
  std::string merges;
  for (int i = 0; i < 20; ++i) {
    const int a = 2 * i, b = 2 * i + 1;
    merges += "drag BoardScreen/Board/ItemHolders/" + std::to_string(a % 7) + "_" + std::to_string(a / 7) +
              " BoardScreen/Board/ItemHolders/" + std::to_string(b % 7) + "_" + std::to_string(b / 7) + "\nrun 0.5\n";
  }
  const auto shot = (TestOutputFolder() / "merge-pass-panel.png").string();
  const auto out = Run("run 8\ngoto Decoration\nrun 3\nfind MergePassPanel\nfind UIController/AniLeft/Content/BtnMergePass\n"
                       "tap MergePassPanel/Panel/StartLayer\nrun 1\ntap MergePassPanel/Panel/BtnClose\nrun 1\n"
                       "goto Merge\nrun 4\nfind UIController/AniBotLeft/Content/BtnMergePass\n" +
                       merges + "run 2\nprefs\n"
                       "tap UIController/AniBotLeft/Content/BtnMergePass\nrun 1\nshot " + shot + "\n"
                       "tap MergePassPanel/Panel/Viewport/Content/Row_0/Free/BtnClaim\nrun 1\n"
                       "find MergePassPanel/Panel/Viewport/Content/Row_0/Free/BtnClaim\nstate\nprefs\n"
                       "restart\nrun 8\ngoto Merge\nrun 4\ntap UIController/AniBotLeft/Content/BtnMergePass\nrun 1\n"
                       "find MergePassPanel/Panel/Viewport/Content/Row_0/Free/BtnClaim\n"
                       "find MergePassPanel/Panel/Viewport/Content/Row_0/Free/Tick\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 6u);
  EXPECT_TRUE(finds[0]["active"]) << "the restaurant opens the pass when it first can";
  EXPECT_TRUE(finds[1]["active"]) << "its HUD button shows";
  EXPECT_TRUE(finds[2]["active"]) << "and on the merge screen too";
  EXPECT_FALSE(finds[3]["active"]) << "a claimed reward offers no second claim";
  EXPECT_FALSE(finds[4]["active"]) << "nor after the restart";
  EXPECT_TRUE(finds[5]["active"]) << "the tick stays";

  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  const int tickets = Pref(prefs[0], "NewTicket_PassEvent").get<int>();
  EXPECT_GE(tickets, MergePassFirstLevel()) << "twenty merges on seed 5 reach the first level";
  EXPECT_EQ(Pref(prefs[1], "FreeItemStatus_PassEvent").get<std::string>().substr(0, 2), "2,");

  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  // The first level's free reward was paid once: the save after the restart keeps it.
  EXPECT_EQ(states[0]["data"]["collectibles"], states[1]["data"]["collectibles"]);
}

TEST_F(PassPlayTest, APaidTrackBoughtThroughTheStoreOpensAtOnce) {
  SaveAtUnlockLevel(1);
  const auto out = Run("run 8\ngoto Decoration\nrun 3\ntap MergePassPanel/Panel/StartLayer\nrun 1\n"
                       "tap MergePassPanel/Panel/BuyVip/BtnBuyVip\nrun 2\nfind MergePassPanel/Panel/BuyVip\n"
                       "store buy com.marigold.kitchen.mergepass_super\nrun 2\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_FALSE(finds[0]["active"]) << "the VIP buy button leaves once the track is owned";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "IsBuyPackVip_PassEvent"), 1);
  EXPECT_EQ(Pref(prefs[0], "IsBuyPackSuper_PassEvent"), 1);
}

TEST_F(PassPlayTest, TheRestaurantStartsTheOrderPassAndFinishedOrdersEarnItsTickets) {
  // 0_15_8 is an order worth a ticket (most early orders' items are worth none).
  SaveAtUnlockLevel(1, "0_15_8", true, 15);
  const auto shot = (TestOutputFolder() / "order-pass-panel.png").string();
  const auto out = Run("run 8\ngoto Decoration\nrun 3\nfind TaskPassPanel\nfind UIController/AniLeft/Content/BtnTaskPass\n"
                       "tap TaskPassPanel/Panel/StartLayer\nrun 1\nshot " + shot + "\n"
                       "tap TaskPassPanel/Panel/BtnClose\nrun 1\ngoto Merge\nrun 4\n"
                       "find UIController/AniBotLeft/Content/BtnTaskPass\n"
                       "tap TaskCanvas/TaskContainer/0_15_8/BtnFinish\nrun 3\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the first show opens the pass";
  EXPECT_TRUE(finds[1]["active"]);
  EXPECT_TRUE(finds[2]["active"]) << "the merge screen's counter";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "ep_after_open"), 1);
  EXPECT_GT(Pref(prefs[0], "ep_new_ticket").get<int>(), 0) << "the finished order paid tickets";
  EXPECT_EQ(Pref(prefs[0], "ep_time_stamp").get<std::string>().find('.'), std::string::npos)
      << "whole seconds, kept as text";
}

}  // namespace
}  // namespace mk
