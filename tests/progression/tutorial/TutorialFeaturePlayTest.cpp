// The feature introductions of the merge screen and the restaurant, played
// through the real binary on edited saves: each starts on the arrival its
// condition names, is followed by the player's own taps, and is recorded once.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/SaveKey.h"
#include "support/ScriptedPlay.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using nlohmann::json;
using testing::Count;

// Plays tutorials in the real game process and judges them by the replies to a script. A scenario
// takes two runs on one temporary folder: the first creates a save, which is decoded, edited and
// written back, and the second loads it and plays the taps. Preferences, where a case needs them,
// are written between the two runs. Replies are picked out by the key they carry and then read by
// index, so adding or moving a find, tree or state command in a script shifts the indexes checked
// below it.
IngameItemData Record(const std::string& id, const std::string& instance) {
  IngameItemData r;
  r.ID = id;
  r.InstanceID = instance;
  return r;
}

// The folder is held by pointer so that a test looping over cases can swap in a fresh one. Without
// that, the tutorials recorded by one case would still count as done in the next.
class TutorialFeaturePlayTest : public ::testing::Test {
 public:
  // Plays the script on the current folder with a fixed clock and seed, so day-based conditions
  // and random drops repeat. A non-zero exit shows at most the last 3000 characters of the error
  // output, and a reply with an "error" key fails the test even when the process ends normally.
  ScriptReplies Run(const std::string& script) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_->Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                          script);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    ScriptReplies out = ScriptReplies::Of(run);
    for (const auto& line : out.lines) EXPECT_FALSE(line.contains("error")) << line.dump();
    return out;
  }

  // A new game past the board's opening, edited to the state a case needs.
  void Start(const std::function<void(GameData&)>& edit) {
    // The first run accepts the consent popup and quits, which leaves a valid save to edit. A
    // failed ASSERT in here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_EQ(RunGame({"--headless", "--data-dir", dir_->Path().string(), "--set", "ads.test_policy=none",
                       "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                      "run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n")
                  .exitCode,
              0);
    GameData data = SaveFile::Decode(engine::ReadFile(*dir_ / "data.dat").value(), key_);
    // The opening takes precedence over the other merge screen tutorials at any level, so it has
    // to be on record before another can start.
    data.Tutorials.push_back("3_1_3");
    edit(data);
    ASSERT_TRUE(SaveFile::Write(*dir_ / "data.dat", data, key_));
  }

  std::unique_ptr<TempFolder> dir_ = std::make_unique<TempFolder>();
  std::string key_ = mk::testing::SaveKey();
};

TEST_F(TutorialFeaturePlayTest, TheQueueButtonIsIntroducedOnceAndTwoTapsBringItsItemsOut) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    // The two records share an item id, so the instance ids are what tells them apart.
    data.ListItemInQueue = {Record("2_1_1", "queued-1"), Record("2_1_1", "queued-2")};
  }));
  const auto out = Run(R"(run 8
goto Merge
run 4
find Tutorial11100000/StateMachine/TakeFromQueue
tap Tutorial11100000/StateMachine/TakeFromQueue/BtnQueue
run 1
find Tutorial11100000/StateMachine/TakeFromQueue
tap Tutorial11100000/StateMachine/TakeFromQueue/BtnQueue
run 1
find Tutorial11100000
state
goto Decoration
run 4
goto Merge
run 4
find Tutorial11100000
quit
)");
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "a waiting item on the first visit after the opening";
  EXPECT_TRUE(finds[1]["active"]) << "one tap does not end it";
  EXPECT_FALSE(finds[2]["found"]) << "the second tap does";
  EXPECT_FALSE(finds[3]["found"]) << "never again";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states[0]["data"]["ListItemInQueue"].empty()) << "both taps took an item out";
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "11100000"), 1);
}

TEST_F(TutorialFeaturePlayTest, AtLevelThreeTheInventoryTutorialOpensTheBoxAndThePlayerTakesTheItemOut) {
  struct Case {
    bool stored;
    const char* why;
  };
  for (const Case c : {Case{true, "an item to take out"}, Case{false, "an empty box removes the tutorial"}}) {
    SCOPED_TRACE(c.why);
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([&](GameData& data) {
      data.Level = 3;
      data.Tutorials.push_back("11100000");
      if (c.stored) data.IIDInInventory = {Record("1_1_2", "stored-1")};
    }));
    const std::string root = "TutorialGetItemFromInventoryTutorial/StateMachine/";
    // With a stored item the script opens the box, takes the item out and gives three finds. With
    // an empty box it only waits a second and gives two, which is why the shared checks use the
    // last find.
    const auto out =
        Run("run 8\ngoto Merge\nrun 4\nfind " + root + "OpenInventory\n" +
            (c.stored ? "tap " + root + "OpenInventory/BtnInventory\nrun 1\nfind " + root +
                            "TakeItem\ntap InventoryPanel/Panel/TaskContent/InventoryItem_0\nrun 2\n"
                      : std::string("run 1\n")) +
            "find TutorialGetItemFromInventoryTutorial\nstate\nquit\n");
    const auto finds = out.With("found");
    const auto states = out.With("data");
    ASSERT_EQ(states.size(), 1u);
    const auto& data = states[0]["data"];
    EXPECT_EQ(Count(data["Tutorials"], "GetItemFromInventoryTutorial"), 1) << "recorded when it starts";
    EXPECT_FALSE(finds.back()["found"]);
    EXPECT_EQ(states[0]["timeScale"], 1.0);
    if (!c.stored) continue;
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_TRUE(finds[0]["active"]);
    EXPECT_TRUE(finds[1]["active"]) << "the box opened and the guide points into it";
    EXPECT_TRUE(data["IIDInInventory"].empty());
    bool onBoard = false;
    // Matched by instance id, since an item id alone wouldn't show that this is the same piece
    // that was stored.
    for (const auto& r : data["IIDOnBoard"]) onBoard |= r["InstanceID"] == "stored-1";
    EXPECT_TRUE(onBoard) << "the stored item is back on the board";
  }
}

TEST_F(TutorialFeaturePlayTest, AtLevelFiveTheShopIsIntroducedUnlessItsFreeSupplyWasTakenToday) {
  struct Case {
    int takenDay;  // "Ad_EnergyChest": the day of the year the free supply was taken
    bool shows;
  };
  // The test clock is 1 March 2027: day 60 of the year.
  for (const Case c : {Case{-1, true}, Case{59, true}, Case{60, false}}) {
    SCOPED_TRACE(c.takenDay);
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
      data.Level = 5;
      data.Tutorials.insert(data.Tutorials.end(), {"11100000", "GetItemFromInventoryTutorial"});
    }));
    {
      // The block ends the store's life before the game process opens the same file. For -1 the
      // key is left out, as for a player who never took the supply; 59 is yesterday and 60 is
      // today on the test clock.
      engine::PreferenceStore prefs(*dir_ / engine::PreferenceStore::kFileName);
      if (c.takenDay >= 0) prefs.SetInt("Ad_EnergyChest", c.takenDay);
      ASSERT_TRUE(prefs.Save());
    }
    const auto out =
        Run(std::string("until scene Merge 30\nrun 4\nfind TutorialShopTutorial/StateMachine/OpenShop\n") +
            (c.shows ? "tap TutorialShopTutorial/StateMachine/OpenShop/BtnShop\nrun 2\npopups\n" : "") +
            "find TutorialShopTutorial\nstate\nquit\n");
    const auto finds = out.With("found");
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[0]["found"], c.shows);
    EXPECT_FALSE(finds[1]["found"]);
    const auto states = out.With("data");
    ASSERT_EQ(states.size(), 1u);
    // A suppressed introduction must leave no record, or taking the supply on that day would use
    // it up for good.
    EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "ShopTutorial"), c.shows ? 1 : 0);
    if (c.shows) {
      const auto popups = out.With("popups");
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_FALSE(popups[0]["popups"].empty()) << "the guide's button opened the shop";
    }
  }
}

// The guide's tap area lies on the shop button: a tap on any part of the
// button's face reaches it, and no part of it hangs off the screen.
TEST_F(TutorialFeaturePlayTest, TheShopGuidesTapAreaCoversTheShopButton) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.Level = 5;
    data.Tutorials.insert(data.Tutorials.end(), {"11100000", "GetItemFromInventoryTutorial"});
  }));
  const auto out =
      Run("until scene Merge 30\nrun 4\ntree TutorialShopTutorial/StateMachine/OpenShop/BtnShop\n"
          "tree GamePlayState/BtnShop\nquit\n");
  const auto rects = out.With("rect");
  ASSERT_EQ(rects.size(), 2u);
  // A rect is x, y, width, height. All four values must agree within one pixel, so a tap area that
  // is well placed but too small fails too.
  const auto& area = rects[0]["rect"];
  const auto& shop = rects[1]["rect"];
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(area[i].get<float>(), shop[i].get<float>(), 1.f) << "edge " << i;
  EXPECT_LE(area[0].get<float>() + area[2].get<float>(), 1080.f) << "the tap area stays on the screen";
}

// The guided first energy purchase belongs to its popup: closing the popup with
// the back key ends the guide too, so its mask leaves the restaurant free.
TEST_F(TutorialFeaturePlayTest, TheBackKeyOnTheFirstEnergyPopupTakesItsGuideAlong) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    // Level 4 falls between the inventory introduction at 3 and the shop introduction at 5, and
    // the restaurant's first visit is on record, so no other guide covers the energy button.
    data.Level = 4;
    data.Tutorials.insert(data.Tutorials.end(), {"10000000", "11100000", "GetItemFromInventoryTutorial"});
  }));
  // The last tap goes to a different top bar button: its popup can only open if the guide's mask
  // is gone, which a missing guide object alone wouldn't prove.
  const auto out = Run(
      "run 8\ntap UIController/TopBar/BtnEnergy\nrun 1\nfind TutorialFirstBuyEnergy\nkey back\nrun 2\nfind "
      "BuyEnergyPanel\n"
      "find TutorialFirstBuyEnergy\ntap UIController/TopBar/BtnGold\nrun 1\nfind CashExchangePanel\nquit\n");
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "the first energy popup starts its guide";
  EXPECT_FALSE(finds[1]["found"]) << "the back key closes the popup";
  EXPECT_FALSE(finds[2]["found"]) << "and its guide";
  EXPECT_TRUE(finds[3]["active"]) << "the top bar answers again";
}

TEST_F(TutorialFeaturePlayTest, AFullBoardWithNothingToMergeShowsHowToStoreAnItemAndGivesTheBoxBack) {
  // Every cell but one holds a different plain item; the fridge's next drop fills the last one.
  std::ifstream in(std::string(MK_SOURCE_DATA_DIR) + "/Item_Data.json");
  json items = json::parse(in);
  // Takes either a bare array or an object whose first value holds the rows.
  if (!items.is_array()) items = items.begin().value();
  // Nor may an order of the first level want one: those stay on the board.
  std::set<std::string> wanted;
  std::ifstream tasks(std::string(MK_SOURCE_DATA_DIR) + "/task_data.json");
  for (const auto& row : json::parse(tasks)) {
    // A prefix test: rfind from position 0 finds the text only at the start, so 0_1_3 passes and
    // 10_1_3 doesn't.
    if (row["TaskID"].get<std::string>().rfind("0_1_", 0) != 0) continue;
    for (const auto& line : row["CompleteCondition"]) wanted.insert(line["Key"].get<std::string>());
  }
  std::vector<std::string> distinct;
  for (const auto& row : items) {
    if (wanted.contains(row["ID"].get<std::string>())) continue;
    const std::string id = row["ID"];
    const std::string merge = row.value("MergeID", "");
    // The chain is the number before the first underscore: 12_1_3 gives 12.
    const int chain = std::stoi(id.substr(0, id.find('_')));
    // The fridge drops chains 2 and 3: nothing on the board may pair with its drop.
    if (row.value("ItemType", 0) == 1 && !merge.empty() && merge != "0" && chain != 2 && chain != 3) {
      distinct.push_back(id);
    }
  }
  // The board has 9 by 7 cells, 63 in all. Less the fridge's cell and the one left free, 61
  // different items are needed so that no two can merge.
  ASSERT_GE(distinct.size(), 61u);
  std::string dragged;
  ASSERT_NO_FATAL_FAILURE(Start([&](GameData& data) {
    data.Tutorials.push_back("11100000");
    IngameItemData fridge;
    // The fridge from the new game's board is reused, so its remaining fields stay as the game
    // wrote them. If none is found, the ASSERT leaves only this lambda, and the wrapper around
    // Start ends the test.
    for (const auto& r : data.IIDOnBoard) {
      if (r.ID == "1_2_4") fridge = r;
    }
    ASSERT_EQ(fridge.ID, "1_2_4");
    fridge.Point = Point(4, 3);
    data.IIDOnBoard = {fridge};
    std::size_t next = 0;
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 7; ++y) {
        if ((x == 4 && y == 3) || (x == 8 && y == 6)) continue;  // the fridge, and the cell its drop takes
        IngameItemData r = Record(distinct[next], "full-" + std::to_string(next));
        r.Point = Point(x, y);
        data.IIDOnBoard.push_back(r);
        ++next;
      }
    }
    // Index 0 is the fridge, and y runs fastest, so index 1 lies at 0,0 and index 2 at 0,1. That
    // is the cell the script drags from; changing the loops or the order of the pushes breaks the
    // match.
    dragged = data.IIDOnBoard[2].ID;
  }));
  const auto out = Run(R"(run 8
goto Merge
run 4
tap BoardScreen/Board/ItemHolders/4_3
run 0.5
tap BoardScreen/Board/ItemHolders/4_3
run 1
find Tutorial20000000/StateMachine/DropIntoInventory
# The mask holds the box's taps while the guide asks for a drag.
tap BoardScreen/BtnInventory
run 1
find InventoryPanel
# Not the item the hand points at: any item dragged onto the box is stored.
drag BoardScreen/Board/ItemHolders/0_1 BoardScreen/BtnInventory
run 2
find Tutorial20000000
tap BoardScreen/BtnInventory
run 1
find InventoryPanel
state
quit
)");
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "the drop filled the last cell";
  EXPECT_FALSE(finds[1]["found"]) << "the box does not open while the guide points at it";
  EXPECT_FALSE(finds[2]["found"]) << "the drag into the box ends the tutorial";
  EXPECT_TRUE(finds[3]["found"]) << "afterwards the box opens again";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  const auto& data = states[0]["data"];
  EXPECT_EQ(Count(data["Tutorials"], "20000000"), 1);
  ASSERT_EQ(data["IIDInInventory"].size(), 1u);
  EXPECT_EQ(data["IIDInInventory"][0]["ID"], dragged) << "the dragged item went into the box";
}

TEST_F(TutorialFeaturePlayTest,
       AtLevelEightTheRestaurantIntroducesTheDailyMissionsOnceWhenTheChooserAllowedIt) {
  struct Case {
    int level;
    int allowed;  // "CanShowDailyMission"
    bool shows;
  };
  // Three cases for two conditions: level 8 with the flag set shows the guide, level 8 without it
  // doesn't, and level 9 is already too late even with the flag set.
  for (const Case c : {Case{8, 1, true}, Case{8, 0, false}, Case{9, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.allowed));
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([&](GameData& data) {
      data.Level = c.level;
      data.Tutorials.insert(data.Tutorials.end(),
                            {"11100000", "GetItemFromInventoryTutorial", "ShopTutorial", "DailyTutorial"});
    }));
    {
      engine::PreferenceStore prefs(*dir_ / engine::PreferenceStore::kFileName);
      prefs.SetInt("CanShowDailyMission", c.allowed);
      prefs.SetInt("Ad_EnergyChest_1", 60);  // today's supply taken: the restaurant opens no shop on arrival
      ASSERT_TRUE(prefs.Save());
    }
    const std::string root = "TutorialShowDailyMission/StateMachine/Missions";
    const auto out =
        Run("run 8\ngoto Decoration\nuntil scene Decoration 30\nrun 3\nfind " + root + "\n" +
            (c.shows ? "tap " + root + "/BtnOpen\nrun 1\nfind DailyMissionPanel\n" : std::string()) +
            "find TutorialShowDailyMission\nstate\ngoto Merge\nrun 3\ngoto Decoration\nrun 3\n"
            "find TutorialShowDailyMission\nstate\nquit\n");
    const auto finds = out.With("found");
    const auto states = out.With("data");
    ASSERT_EQ(states.size(), 2u);
    // The shown case has one more find, for the missions panel, which moves the later ones up by
    // one: the check that the guide has gone reads index 2 there and index 1 otherwise.
    ASSERT_EQ(finds.size(), c.shows ? 4u : 3u);
    EXPECT_EQ(finds[0]["found"], c.shows);
    if (c.shows) {
      EXPECT_TRUE(finds[1]["found"]) << "the guide's button opened the missions";
    }
    EXPECT_FALSE(finds[c.shows ? 2 : 1]["found"]);
    EXPECT_FALSE(finds.back()["found"]) << "not on the next visit";
    // Read from the second state, after the return visit, so a second recording would show as 2.
    EXPECT_EQ(Count(states[1]["data"]["Tutorials"], "ShowDailyMission"), c.shows ? 1 : 0);
  }
}

TEST_F(TutorialFeaturePlayTest, ANewPlayersHandPointsAtTheFirstFridgeThatStillHasDrops) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.DoneTasks.push_back("0_1_1");  // the hand shows once the first order is served
    IngameItemData fridge;
    for (const auto& r : data.IIDOnBoard) {
      if (r.ID == "1_2_4") fridge = r;
    }
    ASSERT_EQ(fridge.ID, "1_2_4");
    // Clears out the existing fridges and whatever lies on the two corner cells, so that the pair
    // added below are the only fridges and don't share a cell with anything.
    std::erase_if(data.IIDOnBoard, [](const IngameItemData& r) {
      return r.ID == "1_2_4" || r.Point == Point(0, 0) || r.Point == Point(8, 6);
    });
    IngameItemData empty = fridge;  // first in board order, out of drops
    empty.InstanceID = "fridge-empty";
    empty.Point = Point(0, 0);
    empty.CurrentItemCandrop = 0;
    empty.DropItemTimeStamp = data.SaveTime;  // emptied just now: no stock comes back during the test
    fridge.InstanceID = "fridge-full";
    fridge.Point = Point(8, 6);
    fridge.CurrentItemCandrop = std::max(fridge.CurrentItemCandrop, 3);
    // The empty fridge comes first both in the list and by cell, so a search that ignores the
    // remaining drops would pick it and fail the distance check.
    data.IIDOnBoard.push_back(empty);
    data.IIDOnBoard.push_back(fridge);
  }));
  std::string script =
      "run 8\ngoto Merge\nrun 1\ntree BoardScreen/Board/ItemHolders/0_0\n"
      "tree BoardScreen/Board/ItemHolders/8_6\n";
  // Sixteen samples half a second apart cover eight seconds. With the two cell trees before them
  // that makes the 18 rects expected below.
  for (int i = 0; i < 16; ++i) script += "run 0.5\ntree GamePlayState/HandTutorial\n";
  const auto out = Run(script + "quit\n");
  const auto trees = out.With("rect");
  ASSERT_EQ(trees.size(), 18u);
  const auto centre = [](const json& node) {
    return std::pair<double, double>{node["rect"][0].get<double>() + node["rect"][2].get<double>() / 2,
                                     node["rect"][1].get<double>() + node["rect"][3].get<double>() / 2};
  };
  const auto [emptyX, emptyY] = centre(trees[0]);
  const auto [fullX, fullY] = centre(trees[1]);
  int shown = 0;
  // The hand moves, so no exact place is expected: each visible sample must only be nearer to the
  // full fridge than to the empty one. The fridges stand in opposite corners, which leaves plenty
  // of room for the movement.
  for (std::size_t i = 2; i < trees.size(); ++i) {
    if (!trees[i]["active"]) continue;
    ++shown;
    const auto [x, y] = centre(trees[i]);
    EXPECT_LT(std::hypot(x - fullX, y - fullY), std::hypot(x - emptyX, y - emptyY)) << trees[i].dump();
  }
  EXPECT_GT(shown, 0) << "the hand shows within eight seconds";
  // At most 13 of the 16 samples may show the hand, so it has to be hidden in at least three.
  EXPECT_LT(shown, 14) << "and hides between its passes";
}

}  // namespace
}  // namespace mk
