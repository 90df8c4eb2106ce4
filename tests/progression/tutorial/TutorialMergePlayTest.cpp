// The merge screen's tutorials that its own screens start, and the mask that
// blocks the screen around a tutorial's target, played through the real binary.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/PlayedTutorials.h"
#include "support/SaveKey.h"
#include "support/ScriptedPlay.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

using nlohmann::json;
using testing::Count;
using testing::With;

// Cases play scripted sessions of the game and judge them by the JSON lines it prints. Where a
// case needs a prepared save, Start plays one session past the consent, decodes data.dat, edits it
// and writes it back, and Run then plays the tested script in the same folder. With picks the
// replies that carry a given key in script order, so an index such as finds[1] stands for the
// second find command. Adding or moving a command in a script therefore shifts the assertions
// below it.
class TutorialMergePlayTest : public ::testing::Test {
 protected:
  // The clock and the seed are pinned to the values Start uses, so the edited save and the tested
  // session agree on the time. Cases that write 2027/03/01 into the preferences depend on this
  // date.
  std::vector<json> Run(const std::string& script) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_->Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                          script);
    // The guard matters because size() is unsigned: 5000 characters give substr(2000), the last
    // 3000, while a shorter log would wrap below zero and make substr throw.
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    std::vector<json> lines;
    // json::parse throws on a line that is not JSON, which fails the test at once.
    for (const auto& line : run.Lines()) lines.push_back(json::parse(line));
    // An error reply fails the test but does not stop it, so the lines are still returned and the
    // caller's own assertions add their detail.
    for (const auto& line : lines) EXPECT_FALSE(line.contains("error")) << line.dump();
    return lines;
  }

  // A new game past the consent, edited to the state a case needs.
  void Start(const std::function<void(GameData&)>& edit) {
    // This session must come first, because it creates the data.dat that is decoded below. A fatal
    // assertion here leaves only Start, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(RunGame({"--headless", "--data-dir", dir_->Path().string(), "--set", "ads.test_policy=none",
                       "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                      "run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n")
                  .exitCode,
              0);
    // The same key decodes and encodes, so the next session can open the edited save.
    const std::string key = mk::testing::SaveKey();
    GameData data = SaveFile::Decode(engine::ReadFile(*dir_ / "data.dat").value(), key);
    edit(data);
    ASSERT_TRUE(SaveFile::Write(*dir_ / "data.dat", data, key));
  }

  // The first text under a `tree` reply, depth first.
  static std::string FirstText(const json& node) {
    // A node with a text key answers at once, even if that text is empty, and its own children are
    // not searched. An empty answer makes the parent try the next sibling.
    if (node.contains("text")) return node["text"].get<std::string>();
    for (const auto& child : node.value("children", json::array())) {
      if (auto text = FirstText(child); !text.empty()) return text;
    }
    return {};
  }

  // Held by pointer so that a looping case can swap in a new folder for each round.
  std::unique_ptr<TempFolder> dir_ = std::make_unique<TempFolder>();
};

// The two finds bracket the taps: the first proves that the mask is up before them, the second
// that the step is still current after them. The popups and scenes replies in between show that no
// tap got through.
TEST_F(TutorialMergePlayTest, AMaskedStepLeavesTheScreensOwnButtonsDeaf) {
  // A new game's opening masks the board but for the two plates it points at.
  const auto out = Run(R"(run 8
tap ConsentPopup/Accept
run 5
goto Merge
run 4
find Tutorial3_1_3/StateMachine/MergeFirstItems/Mask
tap GamePlayState/BtnTask
tap GamePlayState/BtnShop
tap BoardScreen/BtnInventory
tap UIController/TopBar/BtnRuby
run 1
popups
tap UIController/AniBotLeft/Content/BtnBack
run 3
scenes
find Tutorial3_1_3/StateMachine/MergeFirstItems
quit
)");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the opening's first step masks the screen";
  const auto popups = With(out, "popups");
  ASSERT_EQ(popups.size(), 1u);
  // Three taps on the screen's buttons and one on the top bar come before this reply, so a single
  // one getting through would be enough to fill the list.
  EXPECT_TRUE(popups[0]["popups"].empty()) << popups[0].dump();
  const auto scenes = With(out, "scenes");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["active"], "Merge") << "the menu button did not leave the screen";
  EXPECT_TRUE(finds[1]["active"]) << "the step still waits for its merge";
}

TEST_F(TutorialMergePlayTest, AtLevelTwoTheQueueTutorialLeadsToTheFirstOrdersItemAndItsChainOnce) {
  struct Case {
    int level;
    bool shows;
  };
  // Levels 2 and 3 run the same queue steps, so a difference in outcome comes from the level.
  for (const Case c : {Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.level);
    // Without a new folder the second round would start from a save in which the first round's
    // tutorials are already recorded.
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([&](GameData& data) {
      data.Level = c.level;
      MarkIntroductionsPlayed(data);
      // Every other introduction stays marked as played, so the queue tutorial can start without
      // another one in its way.
      std::erase(data.Tutorials, "11100000");
      IngameItemData queued;
      queued.ID = "2_1_1";
      // Two items of one kind with their own instance ids, because the script takes from the queue
      // twice.
      for (const char* id : {"queued-1", "queued-2"}) {
        queued.InstanceID = id;
        data.ListItemInQueue.push_back(queued);
      }
    }));
    const std::string queue = "Tutorial11100000/StateMachine/TakeFromQueue/BtnQueue";
    const std::string show = "TutorialTutShowOrderInfo/StateMachine/ShowOrder/BtnShowOrder";
    const auto out =
        Run("run 8\ngoto Merge\nrun 4\ntap " + queue + "\nrun 0.5\ntap " + queue + "\nrun 1\nfind " + show +
            "\n" + (c.shows ? "tap " + show + "\nrun 1\npopups\n" : std::string()) +
            "find TutorialTutShowOrderInfo\nstate\nquit\n");
    const auto finds = With(out, "found");
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[0]["active"] == true, c.shows) << "the order's item follows the queue at level 2 only";
    EXPECT_FALSE(finds[1]["found"]);
    const auto states = With(out, "data");
    ASSERT_EQ(states.size(), 1u);
    // An exact count, so an id recorded twice fails as well as one that is missing.
    EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "TutShowOrderInfo"), c.shows ? 1 : 0);
    if (!c.shows) continue;
    const auto popups = With(out, "popups");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(Count(popups[0]["popups"], "ListItemInfoPanel"), 1) << "the item's chain opened";
  }
}

TEST_F(TutorialMergePlayTest, AChestsIntroductionOpensTheChestForThePlayer) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.Level = 5;
    MarkIntroductionsPlayed(data);
    std::erase(data.Tutorials, "107_6_1");
    IngameItemData chest;
    chest.ID = "107_6_1";
    chest.InstanceID = "queued-chest";
    // Assignment replaces the whole queue, so the script's one tap on it takes out this chest.
    data.ListItemInQueue = {chest};
  }));
  const std::string intro = "Tutorial107_6_1/StateMachine/Introduce";
  const auto out = Run(
      "run 8\ngoto Merge\nrun 4\ntap UIController/AniBotRight/Content/BtnInQueue/ItemInQueue\nrun 2\nfind " +
      intro + "/FocusFrame\ntap " + intro + "/BtnOpen\nrun 1\nfind Tutorial107_6_1\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the new chest is framed";
  EXPECT_FALSE(finds[1]["found"]);
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  const auto& data = states[0]["data"];
  EXPECT_EQ(Count(data["Tutorials"], "107_6_1"), 1);
  // The chest's cell is not fixed by the test, so the board is searched by the instance id, which
  // the chest keeps when it moves from the queue to the board.
  bool opening = false;
  for (const auto& r : data["IIDOnBoard"])
    opening |= r["InstanceID"] == "queued-chest" && r["UnlockStart"] == 1;
  EXPECT_TRUE(opening) << "the chest started opening";
}

// Two empty fridges share the board. The first goes through the tutorial before the restart, the
// second is selected after it, and so shows what a later empty producer gets.
TEST_F(TutorialMergePlayTest, TheFirstEmptyProducerAtLevelFourIsRechargedFreeOnceAndNeverAgain) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.Level = 4;
    // The opening and the queue tutorial are recorded by hand so that neither holds the board.
    // tutorialRecharge is left out, since it has to start here.
    data.Tutorials.insert(data.Tutorials.end(), {"3_1_3", "11100000"});
    IngameItemData fridge;
    // The new game's own fridge is copied, so the fields the test does not set keep real values.
    for (const auto& r : data.IIDOnBoard) {
      if (r.ID == "1_2_4") fridge = r;
    }
    // If no fridge was found this leaves the lambda only, and the ASSERT_NO_FATAL_FAILURE around
    // Start then ends the test.
    ASSERT_EQ(fridge.ID, "1_2_4");
    fridge.Point = Point(4, 3);
    // No drops left and a drop time equal to the save time mean that no waiting time has yet
    // counted towards a refill.
    fridge.CurrentItemCandrop = 0;
    fridge.DropItemTimeStamp = data.SaveTime;  // emptied just now
    IngameItemData second = fridge;
    // Its own instance id keeps the copy apart from the first fridge, both in the game and in the
    // refill check below.
    second.InstanceID = "second-fridge";
    second.Point = Point(4, 5);
    // The rest of the opening board is dropped, leaving cells 4_3 and 4_5 as the two the script
    // taps.
    data.IIDOnBoard = {fridge, second};
  }));
  const std::string root = "TutorialtutorialRecharge/StateMachine/";
  // Both topbar replies come before the restart, one on each side of the free recharge. Each
  // session gives one tree of the recharge button and one state.
  const auto out =
      Run("run 8\ngoto Merge\nrun 4\ntopbar\ntap BoardScreen/Board/ItemHolders/4_3\nrun 1\nfind " + root +
          "RechargeFree/BtnRecharge\ntree BoardScreen/InfoDetail/Buttons/btnRechargeOrSpeedUp\nshot " +
          (TestOutputFolder() / "tutorial_first_recharge.png").string() + "\ntap " + root +
          "RechargeFree/BtnRecharge\nrun 1\nfind " + root + "TapAgain\ntap " + root +
          "TapAgain/BtnOk\nrun 1\nfind TutorialtutorialRecharge\ntopbar\nstate\nrestart\nrun 8\n"
          "goto Merge\nrun 4\ntap BoardScreen/Board/ItemHolders/4_5\nrun 1\n"
          "find TutorialtutorialRecharge\n"
          "tree BoardScreen/InfoDetail/Buttons/btnRechargeOrSpeedUp\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "selecting the empty producer starts the tutorial";
  EXPECT_TRUE(finds[1]["active"]) << "the free recharge moves the tutorial on";
  EXPECT_FALSE(finds[2]["found"]) << "OK ends it";
  EXPECT_FALSE(finds[3]["found"]) << "another empty producer after a restart does not start it again";
  // The tree replies are picked by the name of their root node. value() with a default lets lines
  // without a name pass by instead of throwing.
  std::vector<json> trees;
  for (const auto& line : out) {
    if (line.value("name", "") == "btnRechargeOrSpeedUp") trees.push_back(line);
  }
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(FirstText(trees[0]), "Free");
  EXPECT_NE(FirstText(trees[1]), "Free") << "the second recharge has its price";
  EXPECT_TRUE(trees[1]["active"]) << trees[1].dump();
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 2u);
  const auto& first = states[0]["data"];
  EXPECT_EQ(Count(first["Tutorials"], "tutorialRecharge"), 1);
  // The second fridge is skipped because it is still empty in this first state.
  for (const auto& r : first["IIDOnBoard"]) {
    if (r["ID"] == "1_2_4" && r["InstanceID"] != "second-fridge") {
      EXPECT_GT(r["CurrentItemCandrop"], 0) << "the first fridge was refilled";
    }
  }
  EXPECT_EQ(Count(states[1]["data"]["Tutorials"], "tutorialRecharge"), 1);
  const auto bars = With(out, "topbar");
  ASSERT_EQ(bars.size(), 2u);
  // Equal ruby before and after the recharge shows that the word Free on the button held for the
  // save too.
  EXPECT_EQ(bars[1]["topbar"]["save"]["ruby"], bars[0]["topbar"]["save"]["ruby"]) << "the recharge was free";
}

// Each round plays two loads. With the daily introduction done the rank panel opens on the first
// load and not on the second; without it the counts are 0 and then 1.
TEST_F(TutorialMergePlayTest, TheRankEventIsIntroducedLastInTheMergeScreensChainAndOnce) {
  struct Case {
    bool dailyIntroduced;  // the chain's step before it
    bool starts;           // on the first load
  };
  // Without the daily orders' introduction that runs first (the load draws a daily card)
  // and the rank event waits for the next load.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.dailyIntroduced);
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([&](GameData& data) {
      data.Level = 9;
      MarkIntroductionsPlayed(data);
      if (!c.dailyIntroduced) std::erase(data.Tutorials, "DailyTutorial");
      data.ListCurrentDailyTasks.clear();  // the load draws the day's daily cards
    }));
    {
      engine::PreferenceStore prefs(*dir_ / engine::PreferenceStore::kFileName);
      // The date matches the pinned clock, which makes the calendar count as seen today and keeps
      // it out of the chain.
      prefs.SetString("DateChangeDailyReward", "2027/03/01");  // the day's calendar was seen
      ASSERT_TRUE(prefs.Save());
    }
    // There is no goto here: the script waits for the Merge scene to come up by itself, on both
    // loads.
    const auto out =
        Run("until scene Merge 30\nrun 3\nrank\npopups\nstate\nrestart\nuntil scene Merge 30\nrun 3\npopups\n"
            "state\nquit\n");
    const auto ranks = With(out, "rank");
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0]["rank"]["round"] == 1, c.starts)
        << "the first event's first round " << ranks[0].dump();
    const auto popups = With(out, "popups");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(Count(popups[0]["popups"], "EventRank2Panel"), c.starts ? 1 : 0) << popups[0].dump();
    EXPECT_EQ(Count(popups[1]["popups"], "EventRank2Panel"), c.starts ? 0 : 1)
        << "opened by itself once, on the load after the daily introduction";
    const auto states = With(out, "data");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "ShowEventRank2"), c.starts ? 1 : 0);
    // By the second load both rounds have recorded the id exactly once, whichever load showed the
    // panel.
    EXPECT_EQ(Count(states[1]["data"]["Tutorials"], "ShowEventRank2"), 1);
  }
}

// The explanation opens by itself, and closing it brings the second tutorial, whose OK button ends
// it. The session after the restart must show neither.
TEST_F(TutorialMergePlayTest,
       TheDailyOrdersExplainThemselvesAndTheirSecondWordFollowsWhenTheExplanationCloses) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.Level = 7;
    MarkIntroductionsPlayed(data);
    std::erase(data.Tutorials, "DailyTutorial");
  }));
  {
    engine::PreferenceStore prefs(*dir_ / engine::PreferenceStore::kFileName);
    // Both preferences are written before the game starts, so that the calendar and the shop
    // supply do not claim the screen ahead of the daily orders.
    prefs.SetString("DateChangeDailyReward", "2027/03/01");  // the day's calendar was seen
    prefs.SetInt("Ad_EnergyChest_1", 60);                    // and today's shop supply was taken
    ASSERT_TRUE(prefs.Save());
  }
  const std::string root = "Tutorialtut_dailyTask_2/StateMachine/DailyBonus";
  // The first find of the second tutorial comes before the close tap and must fail, and the find
  // of its frame comes after it and must succeed. That pair proves the order.
  const auto out =
      Run("until scene Merge 30\nrun 3\npopups\nfind Tutorialtut_dailyTask_2\n"
          "tap InfoDailyTask/Panel/BtnClose\nrun 1\npopups\nfind " +
          root + "/FocusFrame\ntap " + root +
          "/BtnOk\nrun 1\nfind Tutorialtut_dailyTask_2\nstate\nrestart\n"
          "run 8\ngoto Merge\nrun 4\npopups\nfind Tutorialtut_dailyTask_2\nstate\nquit\n");
  const auto popups = With(out, "popups");
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(Count(popups[0]["popups"], "InfoDailyTask"), 1) << "the first card's explanation opens by itself";
  EXPECT_EQ(Count(popups[1]["popups"], "InfoDailyTask"), 0);
  EXPECT_TRUE(popups[2]["popups"].empty()) << popups[2].dump();
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_FALSE(finds[0]["found"]) << "the second word waits for the explanation to close";
  EXPECT_TRUE(finds[1]["active"]) << "it frames the daily card";
  EXPECT_FALSE(finds[2]["found"]) << "OK ends it";
  EXPECT_FALSE(finds[3]["found"]);
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 2u);
  // Both ids are in the save before the restart, and the second session must not add them again.
  for (const char* id : {"DailyTutorial", "tut_dailyTask_2"}) {
    EXPECT_EQ(Count(states[0]["data"]["Tutorials"], id), 1) << id;
    EXPECT_EQ(Count(states[1]["data"]["Tutorials"], id), 1) << id;
  }
}

}  // namespace
}  // namespace mk
