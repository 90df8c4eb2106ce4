// The real game, headless, over saves whose board already holds the items
// of the orders: finishing, paying, levelling up and the top level.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/data/GameData.h"
#include "core/data/TableRecords.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/PlayedTutorials.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

const std::filesystem::path kData = MK_SOURCE_DATA_DIR;

template <class T>
std::vector<T> Table(const char* file) {
  std::vector<T> rows;
  for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / file).value())) {
    rows.push_back(engine::JsonRecord::FromJson<T>(row.dump()));
  }
  return rows;
}

// Plays the real game as a separate process on a save prepared by the test. The usual course is
// NewGame, Read, change the data, Write, then Run with a script and check its replies. NewGame
// must come first, because Read needs the data.dat it leaves. googletest builds a new fixture for
// each test, so dir_ is shared by the runs of one test and not between tests.
class OrderPlayTest : public ::testing::Test {
 public:
  OrderPlayTest() {
    for (const auto& task : Table<GameTask>("task_data.json")) tasks_[task.TaskID] = task;
    for (const auto& level : Table<PlayerLevelData>("Level_Data.json")) levels_[level.Level] = level;
  }

  // No test ad loads, so the order path never waits behind an interstitial.
  ScriptReplies Run(const std::string& script) {
    // The fixed clock and seed help runs repeat, and the script text goes in through standard
    // input, which the last dash stands for.
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "3", "--script", "-"},
                          script);
    return ScriptReplies::Of(run);
  }

  // A first start that accepts the consent, leaving a new game.
  void NewGame() { ASSERT_EQ(Run("run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n").exitCode, 0); }

  GameData Read() { return SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_); }
  // These saves stand for games past the merge screen's introductions.
  void Write(GameData data) {
    // The parameter is a copy, so the marks do not reach the caller's record.
    MarkIntroductionsPlayed(data);
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, key_));
  }

  // Every order of `level` but the last `open` ones done.
  void FinishAllBut(GameData& data, int level, int open) {
    const auto& ids = levels_.at(level).TaskRequire;
    // Adding open to i, rather than subtracting it from the unsigned size, keeps the loop empty
    // when open exceeds the number of ids. With 13 ids and open 1 it marks the first 12 done.
    for (std::size_t i = 0; i + open < ids.size(); ++i) data.DoneTasks.push_back(ids[i]);
  }
  // Puts the items of `taskId` on free cells of the board.
  void PutItemsOf(GameData& data, const std::string& taskId) {
    // Taken cells are read from the board each time, so calls can follow each other: a later one
    // sees the items an earlier one pushed.
    std::set<int> used;
    for (const auto& item : data.IIDOnBoard) used.insert(item.Point.ToArrayIndex());
    for (const auto& line : tasks_.at(taskId).CompleteCondition) {
      for (int n = 0; n < std::stoi(line.Value); ++n) {
        int cell = 0;
        while (used.contains(cell)) ++cell;
        // Cells run from 0 to 62. A failed ASSERT leaves this method only, and the test goes on
        // with the items placed so far.
        ASSERT_LT(cell, 63) << "the board is full";
        used.insert(cell);
        IngameItemData item;
        item.ID = line.Key;
        item.Point = Point(cell);
        // The counter belongs to the fixture, so instance ids stay distinct over several calls.
        item.InstanceID = "order-item-" + std::to_string(nextId_++);
        data.IIDOnBoard.push_back(item);
      }
    }
  }
  static int Amount(const nlohmann::json& state, int id) {
    for (const auto& c : state["data"]["collectibles"]) {
      if (c["id"] == id) return c["amount"];
    }
    return -1;
  }
  static bool Has(const nlohmann::json& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  }

  TempFolder dir_;
  std::string key_ = mk::testing::SaveKey();
  std::map<std::string, GameTask> tasks_;
  std::map<int, PlayerLevelData> levels_;
  int nextId_ = 0;
};

TEST_F(OrderPlayTest, TheLastOrderOfALevelIsPaidOnceAndTheLevelRisesInTheRestaurant) {
  NewGame();
  GameData data = Read();
  FinishAllBut(data, 1, 1);
  PutItemsOf(data, "0_1_13");
  Write(data);
  // Wraps the save in the shape of a reply to the state command, so that Amount can read both.
  const int coins = Amount({{"data", nlohmann::json::parse(engine::JsonRecord::ToJson(data))}}, 1000000);

  // The two taps on the finish button follow with no run between them. The replies are later read
  // by position: six finds and three states, the first state after the payment, the second after
  // the level-up, the third after the restart. Another find or state command in the script would
  // shift those indexes.
  const auto out = Run(R"(run 8
goto Merge
run 4
find TaskCanvas/TaskViewport/TaskContainer/0_1_13/BtnFinish
find TaskCanvas/BtnFinishAll
tap TaskCanvas/TaskViewport/TaskContainer/0_1_13/BtnFinish
tap TaskCanvas/TaskViewport/TaskContainer/0_1_13/BtnFinish
run 1
find TaskCanvas/TaskViewport/TaskContainer/0_1_13
find TaskCanvas/BtnFinishAll
state
tap TaskCanvas/BtnFinishAll
run 1
find PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp
shot )" + (dir_ / "panel.png").string() +
                       R"(
tap PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp
run 6
scenes
state
restart
run 8
state
goto Merge
run 4
find TaskCanvas/TaskViewport/TaskContainer/0_2_1
quit
)");
  ASSERT_EQ(out.exitCode, 0) << out.Last("error").dump() << out.err;
  std::vector<nlohmann::json> finds;
  for (const auto& line : out.lines) {
    if (line.contains("found")) finds.push_back(line);
  }
  ASSERT_EQ(finds.size(), 6u);
  EXPECT_TRUE(finds[0]["active"]) << "the finish button shows when the board holds the items";
  EXPECT_FALSE(finds[1]["active"]) << "the level is not finished yet";
  EXPECT_FALSE(finds[2]["found"]) << "the card leaves once finished";
  EXPECT_TRUE(finds[3]["active"]);
  EXPECT_TRUE(finds[4]["active"]) << "levels below 5 level up without the video choice";
  EXPECT_TRUE(finds[5]["active"]) << "the restarted game offers the orders of level 2";

  std::vector<nlohmann::json> states;
  for (const auto& line : out.lines) {
    if (line.contains("data")) states.push_back(line);
  }
  ASSERT_EQ(states.size(), 3u);
  // 0_1_13 pays "204_4_1" x2 (1 coin each) and a gem: paid once for two presses.
  EXPECT_EQ(Amount(states[0], 1000000), coins + 2);
  EXPECT_TRUE(Has(states[0]["data"]["DoneTasks"], "0_1_13"));
  EXPECT_EQ(states[0]["data"]["Level"], 1);
  // The level rises after the panel's button has been pressed, not with the last order: the state
  // before it still says 1.
  EXPECT_EQ(states[1]["data"]["Level"], 2);
  EXPECT_EQ(states[1]["scene"], "Decoration");
  // Level 1 pays "204_4_2" x2 (3 coins each), so 6 more coins.
  EXPECT_EQ(Amount(states[1], 1000000), coins + 2 + 6);
  EXPECT_EQ(states[2]["data"]["Level"], 2);
  // 2 for the order and 6 for the level make 8; the restart pays neither again.
  EXPECT_EQ(Amount(states[2], 1000000), coins + 8);
  EXPECT_TRUE(Has(states[2]["data"]["CurrentTasks"], "0_2_1"));
  // The first furniture is installed with its first skin from the level-up on.
  for (std::size_t i = 1; i < states.size(); ++i) {
    for (const auto& deco : states[i]["data"]["decorationStates"]) {
      if (deco["id"] == 100) {
        EXPECT_EQ(deco["skins"][1], 1) << "state " << i;
      }
    }
  }
}

TEST_F(OrderPlayTest, LevelTwentyNineThroughThirtyReachesTheTop) {
  NewGame();
  GameData data = Read();
  data.Level = 29;
  data.Day = 11;                               // past the milestone chain, so the panel shows the level
  data.Tutorials.push_back("ShowEventRank2");  // the rank event's first start would cover the orders
  // The one open order of level 29 and all orders of level 30 must fit on the 63 cells, so the
  // board is emptied first.
  data.IIDOnBoard.clear();
  data.CurrentTasks.clear();
  FinishAllBut(data, 29, 1);
  PutItemsOf(data, levels_.at(29).TaskRequire.back());
  // Placed now, because the script plays both levels in one run and the save cannot be edited in
  // between.
  for (const auto& id : levels_.at(30).TaskRequire) PutItemsOf(data, id);
  Write(data);

  // Level 29 gets the GoLevelUp part of the panel, where level 1 got GOLevelUpNoAds.
  std::string script = "run 8\ngoto Merge\nrun 4\ntap TaskCanvas/TaskViewport/TaskContainer/" +
                       levels_.at(29).TaskRequire.back() +
                       "/BtnFinish\nrun 1\ntap TaskCanvas/BtnFinishAll\nrun 1\n"
                       "tap PanelLevel/Panel/GoLevelUp/BtnLevelUp\nrun 6\nstate\ngoto Merge\nrun 4\n";
  for (const auto& id : levels_.at(30).TaskRequire) {
    script += "tap TaskCanvas/TaskViewport/TaskContainer/" + id + "/BtnFinish\nrun 0.5\n";
  }
  // Decoration is visited last because that is where a finished level would rise; with level 30
  // done the state there must still say 30.
  script +=
      "state\ntap TaskCanvas/BtnFinishAll\nrun 1\nfind PanelLevel/Panel/GoTopReached\n"
      "find PanelLevel/Panel/GoLevelUp\nshot " +
      (dir_ / "top.png").string() + "\ngoto Decoration\nrun 6\nstate\nquit\n";
  const auto out = Run(script);
  ASSERT_EQ(out.exitCode, 0) << nlohmann::json(out.lines).dump();
  std::vector<nlohmann::json> states, finds;
  for (const auto& line : out.lines) {
    if (line.contains("data")) states.push_back(line);
    if (line.contains("found")) finds.push_back(line);
  }
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["data"]["Level"], 30);
  for (const auto& id : levels_.at(30).TaskRequire)
    EXPECT_TRUE(Has(states[1]["data"]["DoneTasks"], id)) << id;
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the panel says the top is reached";
  EXPECT_FALSE(finds[1]["active"]) << "no level-up past the last level";
  EXPECT_EQ(states[2]["data"]["Level"], 30) << "the restaurant does not raise the top level";
}

// The child of a `tree` description named `name`, or null.
nlohmann::json Child(const nlohmann::json& node, const std::string& name) {
  // A node without children counts as having none. The node itself must be an object, as value()
  // throws on other types.
  for (const auto& child : node.value("children", nlohmann::json::array())) {
    if (child["name"] == name) return child;
  }
  // Indexing the returned temporary with a key gives null again, so a missing child fails the
  // comparison instead of ending the test.
  return nullptr;
}

TEST_F(OrderPlayTest, EachRequiredItemShowsItsCountWithTheInfoButtonAndTheSaleTagOfItsCell) {
  NewGame();
  Write(Read());
  {
    // The shop's first freebie is the second carrot, sold for 4 gems.
    engine::PreferenceStore prefs(dir_ / engine::PreferenceStore::kFileName);
    prefs.SetString("active_freebies_0", "2_1_2");
    // The file must be written, and the store gone with this block, before the game starts on the
    // same folder.
    ASSERT_TRUE(prefs.Save());
  }
  const std::string cards = "TaskCanvas/TaskViewport/TaskContainer/";
  // The two cells come back in script order, 0_1_4 and then 0_1_3. The tap on the info button
  // comes after both cells have been described, so its popup plays no part in them.
  const auto out = Run("run 8\ngoto Merge\nrun 4\ntree " + cards + "0_1_4/Require0\ntree " + cards +
                       "0_1_3/Require0\nshot " + (TestOutputFolder() / "order_cells.png").string() +
                       "\ntap " + cards + "0_1_4/Require0/BtnInfo\nrun 1\npopups\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Last("error").dump() << out.err;
  std::vector<nlohmann::json> cells;
  for (const auto& line : out.lines) {
    if (line.contains("name") && line["name"] == "Require0") cells.push_back(line);
  }
  ASSERT_EQ(cells.size(), 2u);
  // 0_1_4 asks for two carrots of the first level.
  EXPECT_EQ(Child(cells[0], "Text")["text"], "\u00d72") << cells[0].dump();
  EXPECT_EQ(Child(cells[0], "Text")["active"], true);
  EXPECT_EQ(Child(cells[0], "Icon")["sprite"], "icon_2_1_1");
  EXPECT_EQ(Child(cells[0], "BtnInfo")["active"], true);
  // This order wants 2_1_1 and the shop sells 2_1_2: the tag needs the exact item, not just one of
  // its chain.
  EXPECT_EQ(Child(cells[0], "SaleTag")["active"], false);
  // 0_1_3 asks for one carrot of the second level, which the shop sells at a discount.
  EXPECT_EQ(Child(cells[1], "Text")["text"], "\u00d71");
  const auto tag = Child(cells[1], "SaleTag");
  EXPECT_EQ(tag["active"], true) << cells[1].dump();
  EXPECT_EQ(Child(tag, "Price")["text"], "4");
  const auto popups = out.Last("popups");
  ASSERT_TRUE(popups.is_object());
  EXPECT_EQ(std::count(popups["popups"].begin(), popups["popups"].end(), "ListItemInfoPanel"), 1)
      << "the info button opens the item's chain: " << popups.dump();
}

TEST_F(OrderPlayTest, ClosingTheShopDropsASaleTagTheShopNoLongerOffers) {
  NewGame();
  Write(Read());
  {
    // One freebie slot of six stored: the shop draws its offers anew when it opens.
    engine::PreferenceStore prefs(dir_ / engine::PreferenceStore::kFileName);
    prefs.SetString("active_freebies_0", "2_1_2");
    ASSERT_TRUE(prefs.Save());
  }
  const std::string tag = "TaskCanvas/TaskViewport/TaskContainer/0_1_3/Require0/SaleTag";
  // The tag is looked up before and after the shop visit. Escape closes the shop, and prefs then
  // prints the stored offers, which the test needs to judge the second answer.
  const auto out =
      Run("run 8\ngoto Merge\nrun 4\nfind " + tag +
          "\ntap GamePlayState/BtnShop\nrun 2\npopups\nkey escape\nrun 1\nprefs\nfind " + tag + "\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Last("error").dump() << out.err;
  std::vector<nlohmann::json> finds;
  for (const auto& line : out.lines) {
    if (line.contains("found")) finds.push_back(line);
  }
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the discount shows before the visit";
  EXPECT_NE(out.Last("popups").dump().find("Shop"), std::string::npos) << out.Last("popups").dump();
  const std::string prefs = out.Last("prefs").dump();
  // Had the draw picked 2_1_2 again, the tag would rightly stay, so the test stops here. The
  // quotes in the search text keep longer ids such as 2_1_20 from matching.
  ASSERT_EQ(prefs.find("\"2_1_2\""), std::string::npos) << "the shop's draw no longer offers it: " << prefs;
  EXPECT_FALSE(finds[1]["active"]) << "the card dropped the tag when the shop closed";
}

TEST_F(OrderPlayTest, ManyOrdersKeepTheirCardSizeAndTheStripScrollsToTheLast) {
  NewGame();
  GameData data = Read();
  data.Level = 7;
  data.Tutorials.push_back("ShowEventRank2");  // the rank event's first start would cover the orders
  data.ListCurrentDailyTasks.clear();          // the load draws the day's daily orders
  Write(data);
  const std::string cards = "TaskCanvas/TaskViewport/TaskContainer";
  const auto out = Run("run 8\ngoto Merge\nrun 4\ntree " + cards + "\ntree TaskCanvas/TaskViewport\nshot " +
                       (TestOutputFolder() / "order_strip_level7.png").string() + "\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Last("error").dump() << out.err;
  nlohmann::json row, viewport;
  for (const auto& line : out.lines) {
    if (line.contains("name") && line["name"] == "TaskContainer") row = line;
    if (line.contains("name") && line["name"] == "TaskViewport") viewport = line;
  }
  ASSERT_TRUE(row.is_object() && viewport.is_object());
  std::vector<nlohmann::json> shown;
  for (const auto& card : row["children"]) {
    if (card["active"]) shown.push_back(card);
  }
  // Five cards of 250 units need 5 x 250 = 1250, more than the 1080 of the strip. The check also
  // covers the index 3 used below.
  ASSERT_GE(shown.size(), 5u) << "level 7 offers more orders than the strip holds: " << row.dump();
  // The strip spans the screen's 1080 reference units; a card stays 250 of them wide.
  const float view = viewport["rect"][2];
  for (const auto& card : shown) {
    // The limit is 245 units scaled to the measured strip, which leaves 5 units of slack below the
    // card's width: a strip 540 wide asks for at least 540 x 245 / 1080 = 122.5.
    EXPECT_GE(static_cast<float>(card["rect"][2]), view * 245.f / 1080.f) << card["name"];
  }
  EXPECT_GT(static_cast<float>(row["rect"][2]), view) << "the row runs past the strip";

  // A drag along the strip brings the last card into view.
  const std::string first = shown.front()["name"], last = shown.back()["name"];
  const std::string fourth = shown[3]["name"];
  // A second run, because the card names are known only from the first. Each drag goes from the
  // fourth card to the first, about three cards to the left, and it is done twice to reach the
  // end.
  const auto scrolled = Run("run 8\ngoto Merge\nrun 4\ndrag " + cards + "/" + fourth + " " + cards + "/" +
                            first + "\nrun 2\ndrag " + cards + "/" + fourth + " " + cards + "/" + first +
                            "\nrun 2\ntree " + cards + "/" + last + "\nshot " +
                            (TestOutputFolder() / "order_strip_level7_scrolled.png").string() + "\nquit\n");
  ASSERT_EQ(scrolled.exitCode, 0) << scrolled.Last("error").dump() << scrolled.err;
  const auto card = scrolled.Last("rect");
  ASSERT_TRUE(card.is_object());
  const float left = viewport["rect"][0];
  // rect holds the left edge at 0 and the width at 2. Both edges of the last card must lie within
  // the strip, give or take 1.
  EXPECT_GE(static_cast<float>(card["rect"][0]), left - 1.f) << card.dump();
  EXPECT_LE(static_cast<float>(card["rect"][0]) + static_cast<float>(card["rect"][2]), left + view + 1.f)
      << card.dump();
}

TEST_F(OrderPlayTest, TheLevelPanelIsOnThePanelStackAndEscapeClosesIt) {
  NewGame();
  Write(Read());
  // The panel is opened twice, to close it once with Escape and once with its button, and popups
  // is asked after each change: open, closed, closed.
  const auto out =
      Run("run 8\ngoto Merge\nrun 4\ntap TaskCanvas/LevelBadge\nrun 1\npopups\nkey escape\nrun 1\n"
          "find PanelLevel\npopups\ntap TaskCanvas/LevelBadge\nrun 1\ntap PanelLevel/Panel/BtnClose\n"
          "run 1\npopups\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Last("error").dump() << out.err;
  std::vector<nlohmann::json> popups;
  for (const auto& line : out.lines) {
    if (line.contains("popups")) popups.push_back(line);
  }
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(popups[0]["popups"], nlohmann::json::array({"PanelLevel"})) << popups[0].dump();
  EXPECT_TRUE(popups[0]["showPopup"]);
  EXPECT_FALSE(out.Last("found")["active"]) << "Escape closed the panel";
  EXPECT_TRUE(popups[1]["popups"].empty()) << popups[1].dump();
  EXPECT_FALSE(popups[1]["showPopup"]);
  EXPECT_TRUE(popups[2]["popups"].empty()) << "its close button leaves the stack too: " << popups[2].dump();
}

}  // namespace
}  // namespace mk
