// The real game, headless: the restaurant after a level-up, the skin
// chooser buying and applying a look, a preview that reverts, and the
// restaurant's screenshots.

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
#include "support/SaveKey.h"
#include "support/ScriptedPlay.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

// Set at build time. Its parent folder also leads to the scenario scripts used further down.
const std::filesystem::path kData = MK_SOURCE_DATA_DIR;
// The id under which the save's collectibles hold the coins, not an amount.
constexpr int kCoins = 1000000;
// Ends in a slash so that a child's name can be appended directly.
const std::string kChooser = "MainCanvas/DecorationSkinState/BottomRegion/Panel/";

// Each Run() is a whole game process, and what passes from one to the next is the files in dir_. A
// test therefore starts a new game, edits the save between runs, and judges the next run by its
// replies.
class RestaurantPlayTest : public ::testing::Test {
 public:
  ScriptReplies Run(const std::string& script) {
    // The fixed clock and seed make a run repeatable, and the ad policy keeps videos out of it.
    // The script arrives on standard input, which is what "-" selects.
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "5", "--script", "-"},
                          script);
    return ScriptReplies::Of(run);
  }
  // Has to run before Read(), since it is this first run that leaves a save to decode. It returns
  // nothing because ASSERT needs a void function.
  void NewGame() { ASSERT_EQ(Run("run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n").exitCode, 0); }
  GameData Read() { return SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_); }
  void Write(const GameData& data) { ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, key_)); }
  // The save at level 2 with the first piece's first two looks owned and its third locked.
  GameData WithFirstPieceHalfOwned() {
    GameData data = Read();
    // Any entry the save already has for the piece goes first, as Skins() returns the first match
    // and a second entry would go unseen.
    std::erase_if(data.decorationStates, [](const DecorationState& d) { return d.id == 100; });
    DecorationState owned;
    owned.id = 100;
    // The index is the look and the value its state: 0 is owned, 1 is the look in use, -1 is
    // locked. Here look 1 is in use and look 2 must be bought.
    owned.skins = {0, 1, -1};
    data.decorationStates.push_back(owned);
    data.Level = 2;
    return data;
  }

  static void SetCoins(GameData& data, int coins) {
    // Changes an entry that is already there; a save without one stays as it is.
    for (auto& c : data.collectibles) {
      if (c.id == kCoins) c.amount = coins;
    }
  }
  static int Coins(const nlohmann::json& state) {
    for (const auto& c : state["data"]["collectibles"]) {
      if (c["id"] == kCoins) return c["amount"];
    }
    // No amount of coins reads as -1, so a missing entry is not mistaken for an empty purse.
    return -1;
  }
  static std::vector<int> Skins(const nlohmann::json& state, int id) {
    for (const auto& d : state["data"]["decorationStates"]) {
      if (d["id"] == id) return d["skins"].get<std::vector<int>>();
    }
    return {};
  }
  // The sprite of a piece's look from a `tree` line.
  static std::string LookOf(const nlohmann::json& tree) {
    for (const auto& child : tree["children"]) {
      if (child["name"] == "Look") return child["sprite"];
    }
    return "";
  }

  // A level-1 game one order from the end, with its items on the board.
  void OneOrderFromLevelTwo(int coins) {
    NewGame();
    GameData data = Read();
    // Orders 0_1_1 to 0_1_12 are done, which leaves 0_1_13, the one whose items are placed below.
    for (int i = 1; i <= 12; ++i) data.DoneTasks.push_back("0_1_" + std::to_string(i));
    data.Tutorials.push_back("3_1_3");  // twelve orders in, the board's opening is long played
    testing::PlaceTaskItems(data, testing::BuiltInTasks().at("0_1_13"), "resto-item-");
    SetCoins(data, coins);
    Write(data);
  }

  TempFolder dir_;
  std::string key_ = mk::testing::SaveKey();
};

TEST_F(RestaurantPlayTest, AfterALevelUpTheChooserBuysALookWithCoinsOnceAndTheLookSurvivesARestart) {
  // Enough for the look's price of 150, with coins left to show a second charge if there were one.
  OneOrderFromLevelTwo(500);
  // Replies are sorted by the key they carry: find gives "found", state gives "data" and tree
  // gives "children", each in script order. The restart happens inside the script, so the states
  // before and after it stand in one list.
  const auto out = Run(R"(run 8
goto Merge
run 4
tap TaskCanvas/TaskViewport/TaskContainer/0_1_13/BtnFinish
run 1
tap TaskCanvas/BtnFinishAll
run 1
tap PanelLevel/Panel/GOLevelUpNoAds/BtnLevelUp
until found MainCanvas/DecorationSkinState 10
run 3
# The first level's story is told over the chooser; the player skips it.
tap TutorialStory_2/StateMachine/Page1/BtnSkip
run 1
find )" + kChooser + R"(Content/Skin1
find )" + kChooser + R"(Content/Skin2
find )" + kChooser + R"(Content/Skin2/LockIcon
state
tap )" + kChooser + R"(Content/Skin2/BtnUnlock
run 1
find )" + kChooser + R"(Content/Skin2/LockIcon
find )" + kChooser + R"(BtnApply
tap )" + kChooser + R"(BtnApply
run 3
find MainCanvas/MainMenuState
tree Restaurant/Room/Furniture/100
state
restart
run 8
tree Restaurant/Room/Furniture/100
state
quit
)");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  // One for each find line; the wait for the chooser adds none.
  ASSERT_EQ(finds.size(), 6u) << nlohmann::json(out.lines).dump();
  EXPECT_TRUE(finds[0]["active"]) << "skin 1 has a cell";
  EXPECT_TRUE(finds[1]["active"]) << "skin 2 has a cell";
  EXPECT_TRUE(finds[2]["active"]) << "skin 2 is locked before it is bought";
  EXPECT_FALSE(finds[3]["active"]) << "the lock goes once bought";
  EXPECT_TRUE(finds[4]["active"]) << "an owned previewed skin can be applied";
  EXPECT_TRUE(finds[5]["active"]) << "apply returns to the main state";

  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["data"]["Level"], 2);
  EXPECT_EQ(Skins(states[0], 100), (std::vector<int>{0, 1, -1}));
  // Taken after the level-up and before the purchase, so coins earned on the way do not disturb
  // the difference.
  const int before = Coins(states[0]);
  // Buying and applying moves the 1 to look 2, and look 1 falls back to owned.
  EXPECT_EQ(Skins(states[1], 100), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Coins(states[1]), before - 150) << "skin 2 of piece 100 costs 150 coins";
  EXPECT_EQ(Skins(states[2], 100), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Coins(states[2]), before - 150) << "the coins were spent once";

  const auto trees = out.With("children");
  ASSERT_EQ(trees.size(), 2u);
  // The sprite's name ends in the number of the look.
  EXPECT_EQ(LookOf(trees[0]), "furniture_1_100_2");
  EXPECT_EQ(LookOf(trees[1]), "furniture_1_100_2") << "the restarted restaurant shows the applied look";
}

TEST_F(RestaurantPlayTest, ALongPressOpensTheChooserAndAClosedPreviewReverts) {
  NewGame();
  GameData data = WithFirstPieceHalfOwned();
  // Below the price of 150, so the tap on BtnUnlock must leave both the looks and the coins alone.
  SetCoins(data, 40);
  Write(data);
  const auto out =
      Run("run 8\npress Restaurant/Room/Furniture/100/Look 2\nrun 2\nfind MainCanvas/DecorationSkinState\n"
          "tap " +
          kChooser +
          "Content/Skin2\nrun 2\ntree Restaurant/Room/Furniture/100\n"
          "find " +
          kChooser +
          "BtnApply\n"
          "tap " +
          kChooser +
          "Content/Skin2/BtnUnlock\nrun 1\nfind Shop\n"
          "tap " +
          kChooser +
          "BtnClose\nrun 2\ntree Restaurant/Room/Furniture/100\n"
          "find MainCanvas/MainMenuState\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  // The replies are the chooser, BtnApply, Shop and the main state. The Shop reply is not judged,
  // and the main state is read as the last one.
  ASSERT_GE(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "a long press opens the chooser";
  EXPECT_FALSE(finds[1]["active"]) << "a locked preview cannot be applied";
  EXPECT_TRUE(finds.back()["active"]);
  const auto trees = out.With("children");
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(LookOf(trees[0]), "furniture_1_100_2") << "the tapped skin is previewed";
  EXPECT_EQ(LookOf(trees[1]), "furniture_1_100_1") << "close reverts to the active skin";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  // The preview changed the sprite in the room but never the saved looks.
  EXPECT_EQ(Skins(states[0], 100), (std::vector<int>{0, 1, -1})) << "too few coins buy nothing";
  EXPECT_EQ(Coins(states[0]), 40);
}

TEST_F(RestaurantPlayTest, TheChooserIsOnThePanelStackAndEscapeClosesItAsItsCloseDoes) {
  NewGame();
  GameData data = WithFirstPieceHalfOwned();
  Write(data);
  // The popups are asked for twice, with the chooser open and after Escape. The tap between them
  // previews the locked look, so there is something to revert.
  const auto out = Run("run 8\npress Restaurant/Room/Furniture/100/Look 2\nrun 2\npopups\ntap " + kChooser +
                       "Content/Skin2\nrun 1\nkey escape\nrun 2\nfind MainCanvas/MainMenuState\npopups\n"
                       "tree Restaurant/Room/Furniture/100\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto popups = out.With("popups");
  ASSERT_EQ(popups.size(), 2u);
  // Must hold before back() is called, which is undefined on an empty array.
  ASSERT_FALSE(popups[0]["popups"].empty());
  EXPECT_EQ(popups[0]["popups"].back(), "DecorationSkinState") << popups[0].dump();
  EXPECT_TRUE(popups[1]["popups"].empty()) << popups[1].dump();
  EXPECT_TRUE(out.With("found").back()["active"]) << "Escape went back to the restaurant's main state";
  EXPECT_EQ(LookOf(out.With("children").back()), "furniture_1_100_1") << "and reverted the preview";
}

TEST(RestaurantGiftPlayTest, TheHostsGiftBubblePaysTheFirstLuckyGiftForAWatchedVideo) {
  TempFolder dir;
  const std::string key = mk::testing::SaveKey();
  // The two runs differ in policy: the first start needs no video, while the second must be able
  // to watch one to the end to earn the gift.
  auto run = [&](const std::string& policy, const std::string& script) {
    return RunGame({"--headless", "--data-dir", dir.Path().string(), "--set", "ads.test_policy=" + policy,
                    "--clock", "2027-03-01 10:00:00", "--seed", "5", "--script", script});
  };
  ASSERT_EQ(
      run("none", (kData.parent_path() / "tests" / "scenarios" / "first_start_accept_consent.txt").string())
          .exitCode,
      0);
  GameData data = SaveFile::Decode(engine::ReadFile(dir.Path() / "data.dat").value(), key);
  // High enough for the bubble and still below the 7 that the missions button waits for.
  data.Level = 5;
  // Emptied so that the single entry expected at the end can only be the gift.
  data.ListItemInQueue.clear();
  ASSERT_TRUE(SaveFile::Write(dir.Path() / "data.dat", data, key));
  {
    // The daily reward calendar has opened on the test clock's day, so it does not cover the host.
    engine::PreferenceStore prefs(dir.Path() / "prefs.sqlite3");
    // Has to name the same day as the --clock argument above. The surrounding braces close the
    // store before the game opens the same file.
    prefs.SetString("DateChangeDailyReward", "2027/03/01");
    ASSERT_TRUE(prefs.Save());
  }
  const GameRun out =
      run("watch", (kData.parent_path() / "tests" / "scenarios" / "restaurant_gift_bubble.txt").string());
  ASSERT_EQ(out.exitCode, 0) << out.out << out.err.substr(out.err.size() > 3000 ? out.err.size() - 3000 : 0);
  std::vector<nlohmann::json> finds, states;
  for (const auto& line : out.Lines()) {
    // Parsing throws on a line that is not JSON, so stray output fails the test too.
    const auto j = nlohmann::json::parse(line);
    if (j.contains("found")) finds.push_back(j);
    if (j.contains("data")) states.push_back(j);
  }
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"].get<bool>()) << "a video is ready at level 5: the bubble shows";
  // The button exists in the scene but is hidden, which is why "found" and "active" are checked
  // apart.
  EXPECT_TRUE(finds[1]["found"].get<bool>());
  EXPECT_FALSE(finds[1]["active"].get<bool>()) << "the missions button waits for level 7";
  EXPECT_FALSE(finds[2]["active"].get<bool>()) << "the tapped bubble goes away";
  ASSERT_EQ(states.size(), 1u);
  const auto& queue = states[0]["data"]["ListItemInQueue"];
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0]["ID"], "209_4_1") << "the first lucky gift is a time skip";
}

TEST_F(RestaurantPlayTest, ANewGamesFirstRunHoldsEveryOpenTaskOfTheLevelAndListsThemAll) {
  const auto out =
      Run("run 8\ntap ConsentPopup/Accept\nrun 5\nstate\n"
          "tap MainCanvas/MainMenuState/BottomRegion/BtnTask\nrun 1\n"
          "tree TaskPanel/Panel/TaskViewport/TaskContent\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto levels = nlohmann::json::parse(engine::ReadFile(kData / "Level_Data.json").value());
  // The table's first row is level 1, where a new game begins.
  const auto& open = levels.at(0)["TaskRequire"];
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  std::set<std::string> current;
  // A set, so a repeated id cannot make up for a missing one: equal sizes and every id present
  // mean the same orders.
  for (const auto& id : states[0]["data"]["CurrentTasks"]) current.insert(id.get<std::string>());
  EXPECT_EQ(current.size(), open.size()) << "not only the four the order queue shows";
  for (const auto& id : open) EXPECT_TRUE(current.count(id.get<std::string>())) << id;
  nlohmann::json list;
  // Picked by name, with a default for replies that have none; if several match, the last one
  // counts.
  for (const auto& line : out.lines)
    if (line.value("name", "") == "TaskContent") list = line;
  ASSERT_TRUE(list.is_object()) << out.Errors();
  std::size_t rows = 0;
  // Adds 1 for each active child, so hidden rows do not count.
  for (const auto& row : list["children"]) rows += row.value("active", false);
  EXPECT_EQ(rows, open.size()) << "the restaurant's list has a row per open task";
}

}  // namespace
}  // namespace mk
