// The real game, headless: daily orders beside the level's orders, their
// expiry and finish, and the daily missions over a merge and a new day.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "core/util/ToolHelper.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/PlayedTutorials.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

const std::filesystem::path kData = MK_SOURCE_DATA_DIR;

// Each Run is a separate launch of the game over the same folder, with the same starting clock and
// seed, so only what was saved carries over. The tests make a new game, edit its save between
// launches, then script the play and read the replies. Because the clock starts at the same moment
// in each launch, a time written into the save with Start() is the present when the game loads it.
class DailyPlayTest : public ::testing::Test {
 public:
  ScriptReplies Run(const std::string& script, const std::string& ads = "none") {
    GameRun run =
        RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=" + ads,
                 "--clock", "2027-03-01 10:00:00", "--seed", "5", "--script", "-"},
                script);
    return ScriptReplies::Of(run);
  }
  // Accepts the consent popup and quits, which leaves the save that Read needs. It therefore has
  // to come first in a test.
  void NewGame() { ASSERT_EQ(Run("run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n").exitCode, 0); }
  GameData Read() { return SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_); }
  // These saves stand for players past the merge screen's introductions.
  void Write(GameData data) {
    MarkIntroductionsPlayed(data);
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, key_));
  }
  // The test clock's start in the game's time base.
  static double Start() {
    using namespace std::chrono;
    // Has to name the same moment as the --clock argument in Run; otherwise orders and bubbles
    // stamped with it would load already aged or still in the future.
    return ToolHelper::ConvertToUnixTime(
        DateTime{sys_days{2027y / March / 1}.time_since_epoch() + hours{10}});
  }
  // Returns the mission's saved text: its progress, "-1" once claimed, or "absent" when the list
  // has no such entry.
  static std::string Mission(const nlohmann::json& state, int id) {
    for (const auto& kv : state["data"]["ListDailyMission"]) {
      if (kv["Key"] == std::to_string(id)) return kv["Value"];
    }
    return "absent";
  }
  static int Coins(const nlohmann::json& state) {
    for (const auto& c : state["data"]["collectibles"]) {
      if (c["id"] == 1000000) return c["amount"];
    }
    return -1;
  }

  TempFolder dir_;
  std::string key_ = mk::testing::SaveKey();
};

TEST_F(DailyPlayTest, DailyOrdersShowBesideTheLevelsOrdersAndARunOutOneIsReplaced) {
  NewGame();
  GameData data = Read();
  data.Level = 7;
  // The saved orders were those of the new game's level, so they are cleared along with the change
  // to level 7.
  data.CurrentTasks.clear();
  data.ListCurrentDailyTasks.clear();  // the load draws the day's orders
  Write(data);
  auto first = Run("run 8\nstate\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto drawn = first.With("data").at(0)["data"]["ListCurrentDailyTasks"];
  ASSERT_EQ(drawn.size(), 1u) << "one group is open at level 7";
  const std::string id = drawn[0]["Key"];
  // Needs a second launch, because the object paths contain the id that the first launch drew and
  // saved.
  const auto out = Run("run 8\ngoto Merge\nrun 4\nfind TaskCanvas/TaskViewport/TaskContainer/" + id +
                       "\nfind TaskCanvas/TaskViewport/TaskContainer/" + id +
                       "/Clock/TimeCountDown\nfind TaskCanvas/TaskViewport/TaskContainer/0_7_1\n" +
                       "clock +30000\nrun 3\nstate\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the daily card is in the row";
  EXPECT_TRUE(finds[1]["active"]) << "with its countdown";
  EXPECT_TRUE(finds[2]["active"]) << "beside the level's orders";
  const auto after = out.With("data").back()["data"]["ListCurrentDailyTasks"];
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0]["Value"], drawn[0]["Value"]) << "the run-out order was drawn anew";
  // The value holds the time an order was drawn. The clock jumped 30000 seconds ahead, so a fresh
  // draw lies past Start() + 29000, with 1000 seconds to spare.
  EXPECT_GT(std::stod(after[0]["Value"].get<std::string>()), Start() + 29000);
}

TEST_F(DailyPlayTest, EveryGroupTheLevelHasOpenedDrawsAnOrderWhenTheGameLoads) {
  NewGame();
  const GameData fresh = Read();
  const auto table = nlohmann::json::parse(engine::ReadFile(kData / "DailyTask.json").value());
  for (int level : {7, 9, 14, 20, 30}) {
    SCOPED_TRACE(level);
    std::set<int> open;
    // The expected groups come from the game's own table. Several rows share an ItemType, and the
    // set counts each open group once.
    for (const auto& row : table)
      if (row["LevelUnlock"].get<int>() <= level) open.insert(row["ItemType"].get<int>());
    // Each level starts again from the untouched new game, so orders drawn for the previous level
    // do not carry over.
    GameData data = fresh;
    data.Level = level;
    data.CurrentTasks.clear();
    data.ListCurrentDailyTasks.clear();
    Write(data);
    const auto out = Run("run 8\nstate\nquit\n");
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const auto drawn = out.With("data").at(0)["data"]["ListCurrentDailyTasks"];
    std::set<std::string> groups;
    // The first three characters name the group: "2_1_1" gives "2_1". If one group had drawn
    // twice, there would be fewer groups than orders.
    for (const auto& kv : drawn) groups.insert(kv["Key"].get<std::string>().substr(0, 3));
    EXPECT_EQ(drawn.size(), open.size()) << drawn.dump();
    EXPECT_EQ(groups.size(), open.size()) << "one order per open group";
  }
}

TEST_F(DailyPlayTest, AFinishedDailyOrderPaysOnceAndStepsUp) {
  NewGame();
  GameData data = Read();
  data.Level = 7;
  data.CurrentTasks.clear();
  data.ListCurrentDailyTasks = {KeyValue("2_1_1", std::to_string(Start()))};  // step 1: one carrot, 25 coins
  // Two carrots, though the order takes one. A second press that went through would still find an
  // item to use, so a double payment would show up.
  for (int n = 0; n < 2; ++n) {
    IngameItemData item;
    item.ID = "2_1_1";
    item.Point = Point(6, 5 + n);
    item.InstanceID = "carrot-" + std::to_string(n);
    data.IIDOnBoard.push_back(item);
  }
  Write(data);
  // The two taps follow each other with no run between them, and the state is printed before and
  // after, so the differences are the effect of both presses together.
  const auto out = Run(R"(run 8
goto Merge
run 4
state
find TaskCanvas/TaskViewport/TaskContainer/2_1_1/BtnFinish
tap TaskCanvas/TaskViewport/TaskContainer/2_1_1/BtnFinish
tap TaskCanvas/TaskViewport/TaskContainer/2_1_1/BtnFinish
run 2
state
quit
)");
  ASSERT_EQ(out.exitCode, 0) << out.err;
  ASSERT_TRUE(out.With("found").at(0)["active"]) << "the board holds the carrot";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(Coins(states[1]), Coins(states[0]) + 25) << "paid once for two presses";
  const auto after = states[1]["data"]["ListCurrentDailyTasks"];
  ASSERT_EQ(after.size(), 1u);
  // rfind with position 0 matches only at the start of the key, which makes this a prefix test:
  // the next order may be any other step of 2_1.
  EXPECT_EQ(after[0]["Key"].get<std::string>().rfind("2_1_", 0), 0u) << "the same group";
  EXPECT_NE(after[0]["Key"], "2_1_1");
  EXPECT_EQ(Mission(states[1], 5), "1") << "the orders mission counts the daily order";
  auto carrots = [](const nlohmann::json& state) {
    int n = 0;
    for (const auto& item : state["data"]["IIDOnBoard"]) n += item["ID"] == "2_1_1";
    return n;
  };
  EXPECT_EQ(carrots(states[1]), carrots(states[0]) - 1) << "one carrot served";
}

TEST_F(DailyPlayTest, MissionsCountAMergeAndStartAgainOnTheNextDay) {
  NewGame();
  // The drag drops one item of the new game's board on another for the merge. The clock is then
  // set just past midnight while the game is running, so the day changes without a restart.
  const auto out = Run(R"(run 8
goto Merge
run 4
drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/Board/ItemHolders/3_4
run 1
state
clock set "2027-03-02 00:00:05"
run 3
state
quit
)");
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(Mission(states[0], 4), "1") << "the merge counts";
  EXPECT_EQ(Mission(states[0], 1), "1") << "the log-in counts";
  EXPECT_EQ(Mission(states[1], 4), "0") << "a new day starts the missions again";
  // Mission 1 reads 1 again and not 0, because the reset itself counts the log-in for the new day.
  EXPECT_EQ(Mission(states[1], 1), "1");
}

TEST_F(DailyPlayTest, TheMissionsPanelOpensFromLevelSevenAndPaysAClaim) {
  NewGame();
  const auto early = Run("run 8\ngoto Merge\nrun 4\nfind DailyCanvas/DailyMissionBtn\nquit\n");
  ASSERT_EQ(early.exitCode, 0) << early.err;
  EXPECT_FALSE(early.With("found").at(0)["active"]) << "hidden below level 7";
  GameData data = Read();
  // A level above the opening one also makes the factor visible in the coins paid at the end.
  data.Level = 8;
  data.CurrentTasks.clear();
  Write(data);
  // The state is printed on both sides of the claim, so the coin check measures the claim alone.
  const auto out = Run(R"(run 8
goto Merge
run 4
find DailyCanvas/DailyMissionBtn/Notification
tap DailyCanvas/DailyMissionBtn
run 1
find DailyMissionPanel/Panel/Mission1/BtnClaim
state
tap DailyMissionPanel/Panel/Mission1/BtnClaim
run 1
find DailyMissionPanel/Panel/Mission1/Claimed
state
key escape
run 1
find DailyMissionPanel
quit
)");
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "the log-in can be claimed: the dot shows";
  EXPECT_TRUE(finds[1]["active"]);
  EXPECT_TRUE(finds[2]["active"]);
  // Checks that the object is gone from the scene, where the earlier lines check whether one is
  // active.
  EXPECT_FALSE(finds[3]["found"]) << "the panel closes";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(Mission(states[1], 1), "-1");
  // Mission 1 is worth 10 coins, and at level 8 the claim pays 80.
  EXPECT_EQ(Coins(states[1]), Coins(states[0]) + 10 * 8) << "coins times the level";
}

TEST_F(DailyPlayTest, ALuckyGiftAppearsFromLevelFiveAndItsFirstGiftIsATimeSkip) {
  NewGame();
  GameData data = Read();
  data.Level = 5;
  data.CurrentTasks.clear();
  // Emptied so that the single entry expected at the end can only be the gift.
  data.ListItemInQueue.clear();
  Write(data);
  // Runs with the "watch" ad policy instead of the default "none", because the gift is offered
  // only while a video is ready.
  const auto out = Run(R"(run 8
goto Merge
run 6
find DailyCanvas/IngameLuckyGift/goGift
tap DailyCanvas/IngameLuckyGift/goGift
run 6
find DailyCanvas/IngameLuckyGift/goGift
state
quit
)",
                       "watch");
  ASSERT_EQ(out.exitCode, 0) << out.err;
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the gift offers itself while a video is ready";
  EXPECT_FALSE(finds[1]["active"]) << "taken, it rests";
  const auto queue = out.With("data").back()["data"]["ListItemInQueue"];
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0]["ID"], "209_4_1");
}

TEST_F(DailyPlayTest, ABubbleFreedWithGemsOrAVideoCountsTheBubblesMissionOnce) {
  NewGame();
  GameData data = Read();
  data.Level = 6;
  data.CurrentTasks.clear();
  data.Tutorials.push_back("tutorialRecharge");  // the bar's video offers are known
  // Gives the player gems to pay for the first bubble; the second is freed by a video.
  for (auto& c : data.collectibles)
    if (c.id == 2000000) c.amount = 50;
  for (int n = 0; n < 2; ++n) {
    // The bubbles sit at (4,2) and (4,4), the two holders that the script taps.
    IngameItemData bubble("2_1_2", Point(4, 2 + 2 * n));
    bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
    // Stamped with the clock's start, so neither bubble has aged when the game loads.
    bubble.BubbleTimeStamp = Start();
    bubble.InstanceID = "bubble-" + std::to_string(n);
    data.IIDOnBoard.push_back(bubble);
  }
  Write(data);
  // Prints the state three times: before anything is freed, after the gems and after the video.
  // Each way of freeing a bubble can then be checked for adding exactly one.
  const auto out = Run(R"(run 8
goto Merge
run 4
state
tap BoardScreen/Board/ItemHolders/4_2
run 1
tap BoardScreen/InfoDetail/Buttons/btnUnlock
run 1
state
tap BoardScreen/Board/ItemHolders/4_4
run 1
tap BoardScreen/InfoDetail/Buttons/btnUnlockBubbleAds
run 8
state
quit
)",
                       "watch");
  ASSERT_EQ(out.exitCode, 0) << out.err << (out.With("error").empty() ? "" : out.With("error")[0].dump());
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 3u);
  // Counts the items that began as bubbles and now have status 0. A freed item keeps its
  // InstanceID, so the prefix tells it from the rest of the board.
  auto freed = [](const nlohmann::json& state) {
    int n = 0;
    for (const auto& r : state["data"]["IIDOnBoard"])
      n += r["InstanceID"].get<std::string>().rfind("bubble-", 0) == 0 && r["ITEM_STATUS"] == 0;
    return n;
  };
  EXPECT_EQ(Mission(states[0], 7), "0");
  EXPECT_EQ(freed(states[1]), 1);
  EXPECT_EQ(Mission(states[1], 7), "1") << "freed with gems: one";
  EXPECT_EQ(freed(states[2]), 2);
  EXPECT_EQ(Mission(states[2], 7), "2") << "freed by a video: one more";
}

}  // namespace
}  // namespace mk
