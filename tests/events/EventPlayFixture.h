#pragma once

// The real game, headless, over a new save moved to a level: what the event
// play tests share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/PlayedTutorials.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk::testing {

inline const std::filesystem::path kData = MK_SOURCE_DATA_DIR;

using Outcome = ScriptReplies;

inline nlohmann::json Pref(const nlohmann::json& prefsLine, const std::string& key) {
  const auto& prefs = prefsLine["prefs"];
  return prefs.contains(key) ? prefs[key]["value"] : nlohmann::json();
}

inline int MergePassFirstLevel() {
  const auto rows = nlohmann::json::parse(engine::ReadFile(kData / "item_event_pass2_data.json").value());
  return rows["ItemEventPass"][0]["ticketRequire"].get<int>();
}

// The test clock's day, as the calendar stores the day it last opened.
inline constexpr const char* kTestDay = "2027/03/01";

class EventPlayTest : public ::testing::Test {
 public:
  // The game over this test's data folder on the test clock and seed, with no
  // ads and a store that approves at once; `extra` comes last, so its
  // `--set` and `--clock` win.
  std::vector<std::string> Args(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> args = {"--headless",
                                     "--data-dir",
                                     dir_.Path().string(),
                                     "--set",
                                     "ads.test_policy=none",
                                     "--set",
                                     "store.test_policy=approve",
                                     "--set",
                                     "store.test_delay=0",
                                     "--clock",
                                     "2027-03-01 10:00:00",
                                     "--seed",
                                     "5"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  Outcome Run(const std::string& script, const std::vector<std::string>& extra = {}) {
    auto args = Args(extra);
    args.insert(args.end(), {"--script", "-"});
    GameRun run = RunGame(args, script);
    if (std::getenv("MK_DUMP")) std::cerr << run.err << "\n";
    return ScriptReplies::Of(run);
  }

  std::string Key() const { return mk::testing::SaveKey(); }

  // A new game past its first start (the consent question answered).
  void StartNewGame() { ASSERT_EQ(Run("run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n").exitCode, 0); }

  GameData Save() const { return SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), Key()); }

  // Reads the save, lets `edit` change it and writes it back.
  void EditSave(const std::function<void(GameData&)>& edit) {
    GameData data = Save();
    edit(data);
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, Key()));
  }

  // A board of nothing but `pairs` pairs of `id`, row by row from the top left.
  static void PlacePairs(GameData& data, int pairs, const std::string& id, bool ticketed = false) {
    data.IIDOnBoard.clear();
    for (int i = 0; i < pairs * 2; ++i) {
      IngameItemData item;
      item.ID = id;
      item.Point = Point(i % 7, i / 7);
      item.InstanceID = "pair-" + std::to_string(i);
      item.IsHaveItemRank = ticketed;
      data.IIDOnBoard.push_back(item);
    }
  }

  // A new game moved to level 8 with pairs of first-level items to merge.
  void SaveAtUnlockLevel(int pairs, const std::string& orderItemsOf = "", bool mergePassIntroduced = false,
                         int level = 8) {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    GameData data = Save();
    data.Level = level;
    PlacePairs(data, pairs, "2_1_1");
    MarkIntroductionsPlayed(data);  // a level-8 player has met the merge screen's introductions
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
    // What the restaurant's skin chooser leaves at these levels: the passes may be introduced.
    engine::PreferenceStore prefs(dir_ / "prefs.sqlite3");
    prefs.SetInt("CanShowEventPass2", 1);
    prefs.SetInt("CanShowEventPass", 1);
    // The daily reward calendar has already opened on the test clock's day.
    prefs.SetString("DateChangeDailyReward", kTestDay);
    // The starter offer, which the restaurant opens by itself at a start, is behind this player.
    prefs.SetInt("com.marigold.kitchen.starter1", 1);
    ASSERT_TRUE(prefs.Save());
  }

  // Marks tutorials done in the save (introductions a test is not about).
  void MarkDone(const std::vector<std::string>& tutorials) {
    EditSave([&](GameData& data) {
      data.Tutorials.insert(data.Tutorials.end(), tutorials.begin(), tutorials.end());
    });
  }

  void EditPrefs(const std::function<void(engine::PreferenceStore&)>& edit) {
    engine::PreferenceStore prefs(dir_ / "prefs.sqlite3");
    edit(prefs);
    ASSERT_TRUE(prefs.Save());
  }

  // The daily reward calendar has opened on the test clock's day, so it covers nothing.
  void MarkCalendarSeen() {
    EditPrefs([](engine::PreferenceStore& prefs) { prefs.SetString("DateChangeDailyReward", kTestDay); });
  }

  // A player whose first visit's popups are behind: the starter offer's one extra showing, the
  // wheel's first close (which lets the restaurant's arrival go on), and the shop that opened by
  // itself a moment ago, so a visit of the run leaves the screen free.
  void MarkArrivalPopupsSeen() {
    EditPrefs([](engine::PreferenceStore& prefs) {
      prefs.SetInt("should_open_starter", 0);
      prefs.SetInt("HasClickCloseSpinFirstTime", 1);
      prefs.SetString("FirstCheckOpenShop", "1e12");
    });
  }

  TempFolder dir_;
};

}  // namespace mk::testing
