// The merge screen's bar and queue played through the real game binary.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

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

namespace mk {
namespace {

// The scripts sit in a folder beside the test data, not inside it.
const std::filesystem::path kScenarios = std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "scenarios";

// The scripts' shots land in build/test-output/merge.
std::vector<std::string> GameArgs(const std::filesystem::path& dir, const std::string& script) {
  // The folder is made before the game starts; create_directories accepts one that already exists.
  const std::filesystem::path out = TestOutputFolder() / "merge";
  std::filesystem::create_directories(out);
  // The clock and seed are the same for each run, so a second run over the same folder starts
  // again at 10:00:00 and the expected times and amounts stay fixed.
  return {"--headless",
          "--data-dir",
          dir.string(),
          "--clock",
          "2027-03-01 10:00:00",
          "--seed",
          "3",
          "--set",
          "ads.test_policy=none",
          "--script",
          (kScenarios / script).string(),
          "--output-dir",
          out.string()};
}

// Returns -1 for an id that is not listed, which keeps a missing collectible apart from one with
// an amount of 0.
int Amount(const nlohmann::json& state, int id) {
  for (const auto& c : state["data"]["collectibles"]) {
    if (c["id"] == id) return c["amount"];
  }
  return -1;
}

// A fresh game whose board opening is marked played: these scripts are about
// the screen's own buttons, not the guided opening that holds input on a new save.
void StartWithOpeningPlayed(const std::filesystem::path& dir,
                            const std::function<void(GameData&)>& edit = {}) {
  // This run has to come first: it leaves the data.dat that the next step decodes. The assertions
  // here return only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
  // well.
  ASSERT_EQ(RunGame(GameArgs(dir, "first_start_accept_consent.txt")).exitCode, 0);
  GameData data = SaveFile::Decode(engine::ReadFile(dir / "data.dat").value(), mk::testing::SaveKey());
  data.Tutorials.push_back("3_1_3");
  // The caller's edit sees the save with the opening already marked, and runs before the write so
  // that its changes reach the file. The default argument is an empty function, which tests false
  // and is skipped.
  if (edit) edit(data);
  ASSERT_TRUE(SaveFile::Write(dir / "data.dat", data, mk::testing::SaveKey()));
}

// Plays `script` over `dir` and keeps its output lines; a failed run fails the test.
void Play(const std::filesystem::path& dir, const std::string& script, std::vector<nlohmann::json>& lines) {
  GameRun run = RunGame(GameArgs(dir, script));
  // Shows at most the last 3000 characters of the error output: with 5000 characters, the text
  // starts at 2000.
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
  // Lines are added to whatever the caller's vector already holds. A line that is not JSON makes
  // parse throw, which fails the test.
  for (const auto& line : run.Lines()) lines.push_back(nlohmann::json::parse(line));
}

// The lines that have `field` ("data", "found", "scenes").
std::vector<nlohmann::json> With(const std::vector<nlohmann::json>& lines, const std::string& field) {
  // The output order is kept, so index n of the result is the nth matching line the script
  // printed. The tests check the size before they index.
  std::vector<nlohmann::json> out;
  for (const auto& l : lines)
    if (l.contains(field)) out.push_back(l);
  return out;
}

// Plays the script text `script` (the lines a player's moves make) over `dir`.
void PlayText(const std::filesystem::path& dir, const std::string& script, std::vector<nlohmann::json>& lines,
              const std::string& ads = "none") {
  // The script argument "-" goes with the text handed to RunGame as its second argument, so short
  // scripts can stand in the test itself. Unlike GameArgs, this passes no output folder but lets
  // the caller choose the ads policy.
  GameRun run = RunGame({"--headless", "--data-dir", dir.string(), "--clock", "2027-03-01 10:00:00", "--seed",
                         "3", "--set", "ads.test_policy=" + ads, "--script", "-"},
                        script);
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
  for (const auto& line : run.Lines()) lines.push_back(nlohmann::json::parse(line));
}

// The text of a "tree" line's first child named `name` (depth first), or "absent".
std::string TextOf(const nlohmann::json& node, const std::string& name) {
  // A node with the right name but no text does not end the search; its children are still looked
  // at.
  if (node.value("name", "") == name && node.contains("text")) return node["text"];
  for (const auto& child : node.value("children", nlohmann::json::array())) {
    const std::string found = TextOf(child, name);
    if (found != "absent") return found;
  }
  return "absent";
}

// Returns a pointer into `data`, or null for an empty cell. It is good only while that GameData
// lives and its board list is unchanged.
const IngameItemData* At(const GameData& data, int x, int y) {
  for (const auto& r : data.IIDOnBoard) {
    if (r.Point.X == x && r.Point.Y == y) return &r;
  }
  return nullptr;
}

TEST(MergeScreenScenarioTest, TheBarSellsAndUndoesAndTheQueueButtonPlacesItsItem) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path()));
  std::vector<nlohmann::json> lines;
  ASSERT_NO_FATAL_FAILURE(Play(dir.Path(), "board_bar_sell_undo_queue.txt", lines));
  // The script's three states are read after the sale, after the undo and at the end, which is why
  // the coin count falls by one from the first to the second.
  const auto states = With(lines, "data"), finds = With(lines, "found");
  ASSERT_EQ(finds.size(), 5u);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_TRUE(finds[0]["found"]) << "an ice tray can be sold at level 6";
  EXPECT_FALSE(finds[1]["found"]) << "the sold item left its cell";
  EXPECT_TRUE(finds[2]["found"]) << "the undo put it back on its own cell";
  EXPECT_EQ(Amount(states[1], 1000000), Amount(states[0], 1000000) - 1)
      << "the undo takes the sale's coin back";
  EXPECT_TRUE(finds[3]["found"]) << "a queued item shows on the queue button";
  EXPECT_FALSE(finds[4]["found"]) << "the button goes with the last waiting item";
  EXPECT_TRUE(states[2]["data"]["ListItemInQueue"].empty());

  // The save is decoded after the process has ended, so this checks what reached the disk and not
  // just the state the game reported.
  const GameData saved =
      SaveFile::Decode(engine::ReadFile(dir.Path() / "data.dat").value(), mk::testing::SaveKey());
  ASSERT_TRUE(At(saved, 3, 2));
  EXPECT_EQ(At(saved, 3, 2)->ID, "1_1_1");
  // At least one is asked for, so another 2_1_1 on the board does not upset the check.
  int placed = 0;
  for (const auto& r : saved.IIDOnBoard) placed += r.ID == "2_1_1";
  EXPECT_GE(placed, 1);
  EXPECT_TRUE(saved.ListItemInQueue.empty());
}

TEST(MergeScreenScenarioTest, AStoredProducerComesOutWithItsTimerMovedOnAndASlotIsBoughtWithGems) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path()));
  std::vector<nlohmann::json> lines;
  ASSERT_NO_FATAL_FAILURE(Play(dir.Path(), "board_inventory_store_take_out.txt", lines));
  // The states follow the producer: first stored, then taken out, then with the extra slot bought.
  const auto states = With(lines, "data"), finds = With(lines, "found");
  ASSERT_EQ(states.size(), 3u);
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_FALSE(finds[0]["found"]) << "the producer left the board";
  const auto& stored = states[0]["data"]["IIDInInventory"];
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["ID"], "1_2_4");
  // Read while the item is inside, this is the stamp before the shift that taking it out applies.
  const double stamp = stored[0]["DropItemTimeStamp"];
  const double storedAt = stored[0]["InInventoryTimeStamp"];
  EXPECT_TRUE(finds[1]["found"]) << "the buy cell";
  EXPECT_TRUE(states[1]["data"]["IIDInInventory"].empty());
  // Stays 0 if the producer is not back on the board, and the difference below then falls far
  // under 600 and fails.
  double after = 0;
  for (const auto& r : states[1]["data"]["IIDOnBoard"]) {
    if (r["ID"] == "1_2_4") after = r["DropItemTimeStamp"];
  }
  // The lower bound is the ten minutes inside. The upper one leaves 20 s for the script's own
  // short waits, so a shift applied twice would fail.
  EXPECT_GE(after - stamp, 600.0) << "ten minutes inside do not count as recharge time";
  EXPECT_LT(after - stamp, 620.0);
  EXPECT_GT(storedAt, stamp);
  EXPECT_EQ(states[2]["data"]["InventorySlot"], 4);
  // The fourth slot is bought with three owned, so the price is entry 3 of the table, 10 gems.
  EXPECT_EQ(Amount(states[2], 2000000), Amount(states[1], 2000000) - 10) << "entry 3 of the slot prices";
  EXPECT_TRUE(finds[2]["found"]) << "the new slot shows empty";
}

TEST(MergeScreenScenarioTest, TheBoardSurvivesAPauseAndARestartAndTheMenuButtonLeadsBack) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path()));
  std::vector<nlohmann::json> lines;
  ASSERT_NO_FATAL_FAILURE(Play(dir.Path(), "board_restart_and_menu_back.txt", lines));
  const auto states = With(lines, "data"), sceneLines = With(lines, "scenes");
  // With no scenes line this stays null, and looking up "active" in it gives another null, so the
  // last check fails without a crash.
  nlohmann::json scenes;
  if (!sceneLines.empty()) scenes = sceneLines.back();
  ASSERT_EQ(states.size(), 2u);
  // Keyed by instance id, so the order of the records does not matter. Each value is the whole
  // record as text, so a change in any one field shows.
  const auto cells = [](const nlohmann::json& state) {
    std::map<std::string, std::string> out;
    for (const auto& r : state["data"]["IIDOnBoard"]) out[r["InstanceID"]] = r.dump();
    return out;
  };
  EXPECT_EQ(cells(states[0]), cells(states[1])) << "every record, field for field";
  // Guards the comparison above, which two empty boards would also pass.
  EXPECT_GE(states[0]["data"]["IIDOnBoard"].size(), 10u);
  EXPECT_EQ(scenes["active"], "Decoration");
}

TEST(MergeScreenScenarioTest, AFirstDiscoveryShowsItsPopupAndPaysTheRewardOfItsLevel) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path(), [](GameData& data) {
    for (auto& r : data.IIDOnBoard) {
      // Gives the two cells an equal pair, whose merge makes the first 2_1_3.
      if ((r.Point == Point(3, 2) || r.Point == Point(3, 4))) r.ID = "2_1_2";
    }
  }));
  std::vector<nlohmann::json> lines;
  ASSERT_NO_FATAL_FAILURE(Play(dir.Path(), "board_discovery.txt", lines));
  const auto states = With(lines, "data"), finds = With(lines, "found");
  ASSERT_EQ(states.size(), 2u);
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["found"]);
  EXPECT_FALSE(finds[1]["found"]) << "the popup closes with its claim button";
  // The difference is taken between the two states, so the coins the new game starts with do not
  // matter.
  EXPECT_EQ(Amount(states[1], 1000000), Amount(states[0], 1000000) + 15) << "the level-3 discovery reward";
  const auto& found = states[1]["data"]["ListDiscoveryID"];
  EXPECT_NE(std::find(found.begin(), found.end(), "2_1_3"), found.end());
}

TEST(MergeScreenScenarioTest,
     TheOrderBadgeCountsFinishableOrdersAndTheShopBadgeFollowsTheFreeOffersEvery15s) {
  TempFolder dir;
  ASSERT_EQ(RunGame(GameArgs(dir.Path(), "first_start_accept_consent.txt")).exitCode, 0);
  {
    // Both free offers taken today (1 March is day 60 of the year).
    engine::PreferenceStore prefs(dir.Path() / engine::PreferenceStore::kFileName);
    // The day number has to match the scripts' clock: 31 + 28 + 1 = 60 for 1 March 2027. Another
    // number would leave the offers free and light the badge from the start.
    prefs.SetInt("Get_Free", 60);
    prefs.SetInt("Ad_EnergyChest", 60);
    // Saved before the game runs, because the game reads these marks from the same folder.
    ASSERT_TRUE(prefs.Save());
  }
  std::vector<nlohmann::json> lines;
  ASSERT_NO_FATAL_FAILURE(Play(dir.Path(), "merge_screen_badges.txt", lines));
  const auto finds = With(lines, "found");
  nlohmann::json badge, prefs;
  // Later lines overwrite earlier ones, so the last badge tree and the last preferences printed
  // are the ones checked.
  for (const auto& j : lines) {
    if (j.value("name", "") == "taskNotification") badge = j;
    if (j.contains("prefs")) prefs = j["prefs"];
  }
  // The first board's three orders can all be finished at once.
  ASSERT_TRUE(badge.is_object());
  EXPECT_TRUE(badge["active"].get<bool>());
  EXPECT_EQ(badge["children"][0]["text"], "3");
  int marked = 0;
  for (auto& [key, value] : prefs.items()) {
    // "CheckTask" is 9 letters long, so the size test leaves out a key that is nothing but that
    // ending.
    if (key.size() > 9 && key.ends_with("CheckTask")) ++marked;
  }
  EXPECT_EQ(marked, 3) << "each finishable order leaves its mark once";
  // The three finds come before the new day, 10 s into it and after the next refresh, so together
  // they show that the badge changes on the refresh and not at midnight.
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_FALSE(finds[0]["active"].get<bool>()) << "both free offers were taken today";
  EXPECT_FALSE(finds[1]["active"].get<bool>())
      << "10 s after the new day the badge has not been looked at again";
  EXPECT_TRUE(finds[2]["active"].get<bool>()) << "the 15 s refresh finds the new day's offers";
}

TEST(MergeScreenScenarioTest, BothInventoryToastsSayWhyTheItemStayed) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path(), [](GameData& data) {
    MarkIntroductionsPlayed(data);
    // One slot lets the first tray in and makes the second meet a full inventory. The chest is
    // tried first, while the slot is still free, so its refusal cannot come from a lack of room.
    data.InventorySlot = 1;
    IngameItemData chest("101_6_3", Point(4, 4));
    chest.UnlockStart = 1;                    // opening: it stays on the board
    chest.DropItemTimeStamp = data.SaveTime;  // two hours to go
    chest.InstanceID = "opening-chest";
    data.IIDOnBoard.push_back(chest);
  }));
  std::vector<nlohmann::json> lines;
  // Each tree is read half a second after a refused drag, while the toast is still up. The tray
  // that is stored between them prints no tree.
  ASSERT_NO_FATAL_FAILURE(PlayText(dir.Path(), R"(run 8
goto Merge
run 4
drag BoardScreen/Board/ItemHolders/4_4 BoardScreen/BtnInventory
run 0.5
tree GamePlayState/notification
run 2
drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/BtnInventory
run 2
drag BoardScreen/Board/ItemHolders/3_4 BoardScreen/BtnInventory
run 0.5
tree GamePlayState/notification
quit
)",
                                   lines));
  std::vector<nlohmann::json> toasts;
  // PlayText returns all output lines, so the toast trees are picked by their root's name, in the
  // order they were printed.
  for (const auto& l : lines)
    if (l.value("name", "") == "notification") toasts.push_back(l);
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_TRUE(toasts[0]["active"]);
  EXPECT_EQ(TextOf(toasts[0], "Text"), "You can't place this item in the inventory");
  EXPECT_TRUE(toasts[1]["active"]);
  EXPECT_EQ(TextOf(toasts[1], "Text"), "Inventory's full");
  const GameData saved =
      SaveFile::Decode(engine::ReadFile(dir.Path() / "data.dat").value(), mk::testing::SaveKey());
  ASSERT_EQ(saved.IIDInInventory.size(), 1u) << "the one slot took the first ice tray";
  int chests = 0, trays = 0;
  // Each comparison adds 1 when true. Of the two trays dragged, one went into the slot, which
  // leaves one here.
  for (const auto& r : saved.IIDOnBoard) {
    chests += r.InstanceID == "opening-chest";
    trays += r.ID == "1_1_1";
  }
  EXPECT_EQ(chests, 1) << "the opening chest stayed on the board";
  EXPECT_EQ(trays, 1) << "the second ice tray found the inventory full";
}

TEST(MergeScreenScenarioTest, TheBarActsOnTheDraggedItemAndADragEndsASalesUndo) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path(), [](GameData& data) {
    MarkIntroductionsPlayed(data);
    // The sale needs this level, and the script's sell button would have nothing to do without it.
    data.Level = 6;  // items can be sold
    data.CurrentTasks.clear();
  }));
  std::vector<nlohmann::json> lines;
  // The ice tray is selected, then the carrot is dragged to an empty cell and sold from the bar;
  // then the ice tray is dragged while the sale's undo is offered.
  ASSERT_NO_FATAL_FAILURE(PlayText(dir.Path(), R"(run 8
goto Merge
run 4
state
tap BoardScreen/Board/ItemHolders/3_2
run 1
drag BoardScreen/Board/ItemHolders/5_2 BoardScreen/Board/ItemHolders/4_2
run 1
tap BoardScreen/InfoDetail/Buttons/BtnSell2
run 1
find BoardScreen/InfoDetail/Buttons/BtnUndo
drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/Board/ItemHolders/4_4
run 1
find BoardScreen/InfoDetail/Buttons/BtnUndo
state
quit
)",
                                   lines));
  const auto states = With(lines, "data"), finds = With(lines, "found");
  // One state is taken before any move and one after the last, so the coin difference covers the
  // whole script.
  ASSERT_EQ(states.size(), 2u);
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the sale offers its undo";
  EXPECT_FALSE(finds[1]["active"]) << "selecting the dragged ice tray ends the undo";
  std::map<std::string, std::string> board;
  // Maps "x,y" to the item's id. An empty cell has no entry, which is why the checks for vacated
  // cells use count.
  for (const auto& r : states[1]["data"]["IIDOnBoard"])
    board[std::to_string(r["Point"]["X"].get<int>()) + "," + std::to_string(r["Point"]["Y"].get<int>())] =
        r["ID"];
  // Had the bar still acted on the ice tray tapped first, the carrot would remain at 4,2 and no
  // tray would be left to reach 4,4.
  EXPECT_FALSE(board.count("4,2")) << "the dragged carrot was sold";
  EXPECT_FALSE(board.count("3,2"));
  EXPECT_EQ(board["4,4"], "1_1_1") << "the ice tray was not sold: it was moved";
  EXPECT_EQ(Amount(states[1], 1000000), Amount(states[0], 1000000) + 1) << "one carrot's price";
}

TEST(MergeScreenScenarioTest, AnAutoDropperFilledWhileAwayDropsWhenTheScreenOpens) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(StartWithOpeningPlayed(dir.Path(), [](GameData& data) {
    MarkIntroductionsPlayed(data);
    // The dropper is placed by hand with its own instance id, so that its record can be found
    // again among the board's items after the run.
    IngameItemData dropper("1_2_8", Point(2, 3));
    dropper.InstanceID = "auto-dropper";
    // Two hours ago at the test clock's start: one full charge came in while the screen was closed.
    dropper.SubTypeDropTimeStamp = data.SaveTime - 7200;
    data.IIDOnBoard.push_back(dropper);
  }));
  std::vector<nlohmann::json> lines;
  // The script makes no tap or drag after opening the scene, so whatever lands on the board came
  // from the dropper alone.
  ASSERT_NO_FATAL_FAILURE(PlayText(dir.Path(), "run 8\ngoto Merge\nrun 3\nstate\nquit\n", lines));
  const auto states = With(lines, "data");
  ASSERT_EQ(states.size(), 1u);
  // Starting at -1 keeps a missing dropper from passing as one with 0 drops left.
  int dropped = 0, left = -1;
  for (const auto& r : states[0]["data"]["IIDOnBoard"]) {
    dropped += r["ID"] == "202_4_1";
    if (r["InstanceID"] == "auto-dropper") left = r["CurrentSubTypeItemCandrop"];
  }
  EXPECT_EQ(dropped, 2) << "its two drops land without a drag";
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace mk
