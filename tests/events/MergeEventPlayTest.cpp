// The real game, headless, over a save at the merge event's unlock level:
// the first week's layers, the small board (a ticket spent, merges, a
// producer tap), the track, a shop row bought with gems, and all of it kept
// across a restart; the week's reset across a change of the clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "core/util/ToolHelper.h"
#include "events/EventPlayFixture.h"
#include "events/EventPreferenceKeys.h"
#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/InteractiveGame.h"
#include "support/PlayedTutorials.h"
#include "support/ScriptedPlay.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

using testing::kData;
using testing::Outcome;
using testing::Pref;

// Plays the merge event from outside: a test prepares the save and preferences in its temporary
// folder, sends the game a script of taps, drags and clock changes, and checks the replies.
// Replies are picked out by their field ("found", "data", "prefs", "popups") and indexed in the
// order the script asked for them, so adding a query to a script shifts the indexes after it. The
// folder outlives each run of the game, so a later run in the same test goes on from the earlier
// one's save. Prices and levels that may be retuned are mostly read from the game's data tables.
constexpr const char* kCells = "EventMergePanel/Panel/MainLayer/MiniBoard/ItemHolders/";

// Read from the table the game itself uses, so the prepared saves and the expectations move
// together when the unlock level is changed.
int Level() {
  return nlohmann::json::parse(engine::ReadFile(kData / "event_merge_data.json").value())["level"].get<int>();
}

// Needed just to know whether the wheel unlocks at the same level as this event, in which case its
// panel comes up first.
int SpinLevel() {
  return nlohmann::json::parse(engine::ReadFile(kData / "event_spin_data.json").value())["level"].get<int>();
}

// Sorted, because the order of the saved items is not what the tests compare. Repeats are kept, so
// two items of one kind show up as two equal entries.
std::vector<std::string> Ids(const nlohmann::json& state) {
  std::vector<std::string> ids;
  for (const auto& r : state["data"]["IIDOnBoard_Mini"]) ids.push_back(r["ID"].get<std::string>());
  std::sort(ids.begin(), ids.end());
  return ids;
}

class MergeEventPlayTest : public testing::EventPlayTest {
 public:
  // Hides the base class's Run. The settings given here follow the fixture's defaults on the
  // command line and so win over them. StartNewGame still calls the base version, and so runs on
  // the default clock without ads.
  Outcome Run(const std::string& script, const std::string& clock = "2027-03-01 10:00:00",
              const std::string& ads = "none") {
    return EventPlayTest::Run(script, {"--set", "ads.test_policy=" + ads, "--clock", clock});
  }

  // A new game moved to the event's level with gems to spend and the opening done.
  void SaveAtEventLevel() {
    // The new game has to run first, since EditSave reads the save file it leaves. The wrapper
    // matters too: a fatal assertion inside a helper returns from that helper alone, and the
    // caller would otherwise carry on.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NO_FATAL_FAILURE(EditSave([](GameData& data) {
      data.Level = Level();
      // The opening and the passes' introductions are not what these tests play.
      for (const char* done : {"3_1_3", "ShowEventPass", "ShowEventPass2", "ShowEventRank2"})
        data.Tutorials.push_back(done);
      MarkIntroductionsPlayed(data);
      // Changes the gem entry the new save already holds. The tests count down from this 100: ten
      // gems spent in the shop must leave 90, and freeing a bubble must leave 100 less its price.
      for (auto& c : data.collectibles)
        if (c.id == 2000000) c.amount = 100;
    }));
    MarkCalendarSeen();
  }

  // The same, introduced, in the middle of a week whose board holds a bubbled recipe at (3,3).
  void SaveMidWeekWithABubble() {
    ASSERT_NO_FATAL_FAILURE(SaveAtEventLevel());
    // Order matters here: the event is marked as introduced, then the game runs once to start the
    // week and lay out the board, and the bubble is added last. A starting week replaces the small
    // board's items, so a bubble placed earlier would be lost.
    ASSERT_NO_FATAL_FAILURE(MarkDone({"ShowEventMerge"}));
    // The HUD of an introduced event starts the week.
    ASSERT_EQ(Run("run 8\ngoto Merge\nrun 4\nquit\n").exitCode, 0);
    ASSERT_FALSE(Save().IIDOnBoard_Mini.empty());
    ASSERT_NO_FATAL_FAILURE(EditSave([](GameData& data) {
      IngameItemData bubble("500_1_5", Point(3, 3));
      bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
      // 36000 seconds are ten hours, which puts the stamp at 10:00:00 on the test day; the test
      // that uses this save starts its clock ten seconds later.
      bubble.BubbleTimeStamp =
          ToolHelper::ConvertToUnixTime(ToolHelper::ToDateTime(testing::kTestDay, '/', ' ', '.')) + 36000;
      // A fixed name, so the test can find this very item again after its status has changed.
      bubble.InstanceID = "the-bubble";
      data.IIDOnBoard_Mini.push_back(bubble);
    }));
  }

  // Takes cell names alone, so Drag("4_0", "4_4") names two cells under kCells. The run after the
  // drag lets the game act on it before the script's next command.
  static std::string Drag(const std::string& from, const std::string& to) {
    return std::string("drag ") + kCells + from + " " + kCells + to + "\nrun 1\n";
  }
  static std::string Tap(const std::string& path) { return "tap " + path + "\nrun 1\n"; }
};

// The skin chooser of the event's level raises its flag; the next visit to the
// restaurant introduces the event by opening its panel, once.
TEST_F(MergeEventPlayTest, TheRestaurantIntroducesTheEventByOpeningItsPanelOnce) {
  ASSERT_NO_FATAL_FAILURE(SaveAtEventLevel());
  // The first visit of the day: the daily reward calendar opens too.
  ASSERT_NO_FATAL_FAILURE(EditPrefs([](engine::PreferenceStore& prefs) {
    // Stands in for the skin chooser, which these saves skip by being moved straight to the level.
    prefs.SetInt(EventPrefs::CanShowEventMerge, 1);
    prefs.DeleteKey("DateChangeDailyReward");
  }));
  // Whichever scene the game starts in, the first restaurant visit opens it and later ones do not.
  const std::string visit =
      "goto Merge\nrun 3\ngoto Decoration\nrun 4\nfind EventMergePanel\nkey escape\nrun 1\n";
  // Three looks at the panel: one right after the start and one in each of two visits. Each visit
  // goes to the merge screen first, so that coming back counts as a new arrival.
  const auto run = Run("run 8\nfind EventMergePanel\nkey escape\nrun 1\n" + visit + visit + "state\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  const auto finds = run.With("found");
  ASSERT_EQ(finds.size(), 3u);
  // The two flags add up as 0 or 1. A start in the restaurant gives 1 + 0, a start in the merge
  // screen 0 + 1; a panel opened both times would give 2 and fail.
  EXPECT_EQ(finds[0]["active"].get<bool>() + finds[1]["active"].get<bool>(), 1)
      << "the introduction opens the event on the first visit";
  EXPECT_FALSE(finds[2]["active"]) << "and only then";
  const auto states = run.With("data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(testing::Count(states[0]["data"]["Tutorials"], "ShowEventMerge"), 1);
}

// A player who finishes the last order of the level before the event's plays the level-up as it
// comes: the level panel, the skin chooser of the new piece, then the restaurant's arrival, which
// introduces the event by opening its panel.
TEST_F(MergeEventPlayTest, TheLevelUpToTheEventsLevelOpensItsIntroduction) {
  ASSERT_NO_FATAL_FAILURE(SaveAtEventLevel());
  // The save is put back one level, with one order left to finish, so the level-up happens in play
  // instead of being written into the file.
  const int before = Level() - 1;
  std::string last;
  ASSERT_NO_FATAL_FAILURE(EditSave([&](GameData& data) {
    data.Level = before;
    for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / "Level_Data.json").value())) {
      if (row["Level"] != before) continue;
      for (const auto& id : row["TaskRequire"]) data.DoneTasks.push_back(id.get<std::string>());
    }
    // The milestones of the levels behind were claimed on the way.
    for (const auto& row : nlohmann::json::parse(engine::ReadFile(kData / "Milestones_Data.json").value())) {
      const auto& levels = row["LevelRequire"];
      // Day ends one past the highest milestone whose levels all lie below this one: if that is ID
      // 3, Day becomes at least 4. Taking the maximum makes the order of the rows irrelevant and
      // never moves Day back.
      if (std::all_of(levels.begin(), levels.end(),
                      [&](const auto& l) { return l.template get<int>() < before; }))
        data.Day = std::max(data.Day, row["ID"].get<int>() + 1);
    }
    // The level's orders were appended just now, so the last entry is one of them. Taking it off
    // again leaves it as the one unfinished order, and its items go on the board so it can be
    // finished at once.
    last = data.DoneTasks.back();
    data.DoneTasks.pop_back();
    data.CurrentTasks.clear();
    testing::PlaceTaskItems(data, testing::BuiltInTasks().at(last), "last-order-");
  }));
  // Past the starter offer and the shop's first showing, so only the level-up's own panels open.
  ASSERT_NO_FATAL_FAILURE(EditPrefs([](engine::PreferenceStore& prefs) {
    prefs.SetInt("should_open_starter", 0);
    prefs.SetString("FirstCheckOpenShop", "1e12");
    prefs.SetInt("com.marigold.kitchen.starter1", 1);
  }));
  // Asked step by step instead of through one script, because what to send next depends on whether
  // the wheel opens, and each panel has to be checked before the next tap closes it.
  InteractiveGame game(Args({"--script", "-"}), dir_ / "game.err");
  // A function and not a ready string: it is called just when a check fails, so the game is asked
  // for its popups and scenes at that moment.
  const auto dump = [&] { return game.AskOne("popups").dump() + " " + game.AskOne("scenes").dump(); };
  game.Ask("run 8\ngoto Merge\nrun 4");
  game.Ask("tap TaskCanvas/TaskViewport/TaskContainer/" + last + "/BtnFinish\nrun 1");
  game.Ask("tap TaskCanvas/BtnFinishAll\nrun 1");
  // A reply without an "active" field counts as false, so a missing button fails here with the
  // dump and not with a JSON error.
  ASSERT_TRUE(game.AskOne("find PanelLevel/Panel/*/BtnLevelUp").value("active", false)) << dump();
  game.Ask("tap PanelLevel/Panel/*/BtnLevelUp\nuntil found MainCanvas/DecorationSkinState 10\nrun 3");
  const std::string chooser = "MainCanvas/DecorationSkinState/BottomRegion/Panel/";
  ASSERT_TRUE(game.AskOne("find " + chooser + "BtnApply").value("active", false)) << dump();
  EXPECT_FALSE(game.AskOne("find EventMergePanel").value("active", false)) << "not before the chooser closes";
  game.Ask("tap " + chooser + "BtnApply\nrun 3");
  // The wheel of the same level introduces itself first; its first close lets the arrival go on.
  if (SpinLevel() == Level()) {
    ASSERT_EQ(game.AskOne("popups")["popups"], nlohmann::json::array({"SpinPanel"})) << dump();
    game.Ask("key escape\nrun 2");
  }
  // The whole list is compared, so another panel open above or below the event's would fail too.
  EXPECT_EQ(game.AskOne("popups")["popups"], nlohmann::json::array({"EventMergePanel"})) << dump();
  EXPECT_TRUE(game.AskOne("find EventMergePanel").value("active", false)) << dump();
  game.Ask("key escape\nrun 1");
  EXPECT_EQ(game.AskOne("popups")["popups"], nlohmann::json::array()) << dump();
  const auto state = game.AskOne("state");
  EXPECT_EQ(state["data"]["Level"], Level());
  EXPECT_EQ(testing::Count(state["data"]["Tutorials"], "ShowEventMerge"), 1);
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(MergeEventPlayTest, AFirstWeekIsPlayedOnTheSmallBoardAndKeptAcrossARestart) {
  SaveAtEventLevel();
  const auto shot = (TestOutputFolder() / "merge-event-panel-headless.png").string();
  // Used both before and after the restart. The route is the same, so a difference in the layers
  // that show comes from what was kept.
  const std::string open =
      "run 8\ngoto Merge\nrun 4\n" + Tap("UIController/AniBotLeft/Content/BtnEventMerge");
  // The replies come in three rounds: state and prefs once when the board first opens, once after
  // the play, and once after the restart. The six finds run through start layer, information and
  // board, then the closed panel, then board and start layer again.
  const auto out = Run(
      open + "find EventMergePanel/Panel/StartLayer\n" + Tap("EventMergePanel/Panel/StartLayer/BtnPlay") +
      "find EventMergePanel/Panel/InfoLayer\n" + Tap("EventMergePanel/Panel/InfoLayer/BtnOk") +
      "find EventMergePanel/Panel/MainLayer\nstate\nprefs\n" +
      // A ticket becomes a note beside the centre; the notes of the layout merge up the chain.
      Tap("EventMergePanel/Panel/MainLayer/BtnSpawnSeed") + Drag("4_0", "4_4") + "popups\n" +
      "key escape\nrun 1\n" + Drag("4_4", "1_1") + "key escape\nrun 1\n" +
      // The stand makes notes for energy.
      Tap(std::string(kCells) + "0_2") + Tap(std::string(kCells) + "0_2") +
      Tap("EventMergePanel/Panel/MainLayer/BtnGoToShop") + Tap("EventMergePanel/Panel/ShopLayer/Box/BtnGem") +
      "shot " + shot + "\nstate\nprefs\n" + Tap("EventMergePanel/Panel/BtnClose") +
      "find EventMergePanel\nrestart\n" + open +
      "find EventMergePanel/Panel/MainLayer\nfind EventMergePanel/Panel/StartLayer\nstate\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 6u);
  EXPECT_TRUE(finds[0]["active"]) << "the first opening starts the week with its start layer";
  EXPECT_TRUE(finds[1]["active"]) << "the first week explains the event";
  EXPECT_TRUE(finds[2]["active"]) << "then the board";
  EXPECT_FALSE(finds[3]["active"]) << "closing hides the panel";
  EXPECT_TRUE(finds[4]["active"]) << "after the restart the board opens at once";
  EXPECT_FALSE(finds[5]["active"]) << "no second start of the week";

  const auto prefs = out.With("prefs");
  const auto states = out.With("data");
  ASSERT_EQ(prefs.size(), 3u);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(Pref(prefs[0], "Ticket_MergeEvent"), 5);
  // The reset falls seven days after the test clock's first of March.
  EXPECT_EQ(Pref(prefs[0], "DayToReset_MergeEvent"), "2027/03/08");
  EXPECT_EQ(Ids(states[0]), (std::vector<std::string>{"500_1_1", "500_1_1", "500_1_2", "501_2_1"}));
  // One ticket spent, ten bought for 10 gems; two merges lit the track to step 2; one tap cost an energy
  // point.
  EXPECT_EQ(Pref(prefs[1], "Ticket_MergeEvent"), 14);
  EXPECT_EQ(Pref(prefs[1], "CurrentGem_MergeEvent"), 20);
  EXPECT_EQ(Pref(prefs[1], "NewReward_MergeEvent"), 2);
  EXPECT_EQ(Pref(prefs[1], "CurrentReward_MergeEvent"), 2);
  // Traced by the notes' last digit: the layout has 1, 1, 2 and the ticket adds a 1. The first
  // drag merges two 1s, leaving 1, 2, 2; the second merges the 2s, leaving 1, 3. The stand then
  // adds one 1. It is tapped twice, but one energy point is paid and one note made.
  EXPECT_EQ(Ids(states[1]), (std::vector<std::string>{"500_1_1", "500_1_1", "500_1_3", "501_2_1"}));
  // Gives -1 for an id the save lacks, a value that fails the gem check below and also the energy
  // check, where -1 would be compared with -2.
  const auto wallet = [](const nlohmann::json& state, int id) {
    for (const auto& c : state["data"]["collectibles"])
      if (c["id"] == id) return c["amount"].get<int>();
    return -1;
  };
  EXPECT_EQ(wallet(states[1], 2000000), 90);
  EXPECT_EQ(wallet(states[1], 3000000), wallet(states[0], 3000000) - 1);
  EXPECT_GT(wallet(states[1], 1000000), wallet(states[0], 1000000)) << "new recipes paid their rewards";
  // Compared with the values from before the restart and not with constants, since the point is
  // that nothing changed on the way through the files.
  for (const char* key :
       {"Ticket_MergeEvent", "CurrentGem_MergeEvent", "NewReward_MergeEvent", "DayToReset_MergeEvent"})
    EXPECT_EQ(Pref(prefs[2], key), Pref(prefs[1], key)) << key;
  EXPECT_EQ(Ids(states[2]), Ids(states[1]));
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(MergeEventPlayTest, ANewWeekAcrossAClockChangeStartsFromTheLayoutAndLaterWeeksSkipTheInformation) {
  SaveAtEventLevel();
  const std::string open = Tap("UIController/AniBotLeft/Content/BtnEventMerge");
  // The clock is moved inside one running game, with no restart between, so the reset has to be
  // noticed when the panel is opened again. The two spent tickets make last week's balance and
  // board differ from a fresh week's; without them a reset could not be told from none.
  const auto out = Run(
      "run 8\ngoto Merge\nrun 4\n" + open + Tap("EventMergePanel/Panel/StartLayer/BtnPlay") +
          Tap("EventMergePanel/Panel/InfoLayer/BtnOk") + Tap("EventMergePanel/Panel/MainLayer/BtnSpawnSeed") +
          Tap("EventMergePanel/Panel/MainLayer/BtnSpawnSeed") + Tap("EventMergePanel/Panel/BtnClose") +
          // A minute before the reset nothing happens; at its midnight the week starts again.
          "clock set \"2027-03-07 23:59:00\"\n" + open + "find EventMergePanel/Panel/StartLayer\nprefs\n" +
          Tap("EventMergePanel/Panel/BtnClose") + "clock set \"2027-03-08 00:00:05\"\n" + open +
          "find EventMergePanel/Panel/StartLayer\nfind EventMergePanel/Panel/MainLayer\nprefs\nstate\n" +
          Tap("EventMergePanel/Panel/StartLayer/BtnPlay") + "run 1\n" +
          "find EventMergePanel/Panel/InfoLayer\nfind EventMergePanel/Panel/MainLayer\nquit\n",
      "2027-03-01 10:00:00");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 5u);
  EXPECT_FALSE(finds[0]["active"]) << "not due before the reset date";
  EXPECT_TRUE(finds[1]["active"]) << "a new week shows its start layer";
  EXPECT_FALSE(finds[2]["active"]) << "over the hidden board";
  EXPECT_FALSE(finds[3]["active"]) << "later weeks skip the information";
  EXPECT_TRUE(finds[4]["active"]) << "closing the start layer brings the board back";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 2u);
  // Two of the five tickets were spent: 5 - 2 = 3.
  EXPECT_EQ(Pref(prefs[0], "Ticket_MergeEvent"), 3);
  // A refill added to what was left would give 3 + 5 = 8.
  EXPECT_EQ(Pref(prefs[1], "Ticket_MergeEvent"), 5) << "the balance is replaced";
  // Seven days on from the reset date that has just passed, 2027/03/08.
  EXPECT_EQ(Pref(prefs[1], "DayToReset_MergeEvent"), "2027/03/15");
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Ids(states[0]), (std::vector<std::string>{"500_1_1", "500_1_1", "500_1_2", "501_2_1"}))
      << "the two notes placed last week are gone";
}

TEST_F(MergeEventPlayTest, AWatchedVideoPaysThreeTicketsAndStartsTheCooldown) {
  SaveAtEventLevel();
  // The ad policy "watch" takes the place of "none" here. The long run after the tap gives the
  // video time to end and pay before the prefs are read, and the shop is then asked for again so
  // that its buttons can be looked at.
  const auto out =
      Run("run 8\ngoto Merge\nrun 4\n" + Tap("UIController/AniBotLeft/Content/BtnEventMerge") +
              Tap("EventMergePanel/Panel/StartLayer/BtnPlay") + Tap("EventMergePanel/Panel/InfoLayer/BtnOk") +
              Tap("EventMergePanel/Panel/MainLayer/BtnGoToShop") +
              Tap("EventMergePanel/Panel/ShopLayer/Box/BtnAds") + "run 40\nprefs\n" +
              Tap("EventMergePanel/Panel/MainLayer/BtnGoToShop") +
              "find EventMergePanel/Panel/ShopLayer/Box/BtnAds\nfind "
              "EventMergePanel/Panel/ShopLayer/Box/AdsCountdown\nquit\n",
          "2027-03-01 10:00:00", "watch");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  // The week's five tickets and the video's three.
  EXPECT_EQ(Pref(prefs[0], "Ticket_MergeEvent"), 8);
  EXPECT_EQ(Pref(prefs[0], "CountAvailableAds_MergeEvent"), 9);
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_FALSE(finds[0]["active"]) << "no second video inside the cooldown";
  EXPECT_TRUE(finds[1]["active"]);
}

TEST_F(MergeEventPlayTest, ThePackIsBoughtThroughTheStoreOnceAndItsButtonGoesForGood) {
  SaveAtEventLevel();
  const auto decoration = (TestOutputFolder() / "merge-event-hud-restaurant.png").string();
  const auto merge = (TestOutputFolder() / "merge-event-hud-merge.png").string();
  const auto popupShot = (TestOutputFolder() / "merge-event-pack.png").string();
  // The event's own panel is not opened in this script, so the pack is bought before a week
  // begins. The button is looked for before the purchase, right after it, and after a restart,
  // which shows that the purchase was saved.
  const auto out =
      Run("run 8\ngoto Decoration\nrun 4\nshot " + decoration + "\ngoto Merge\nrun 4\nshot " + merge + "\n" +
          "find UIController/AniBotLeft/Content/BtnEventMergePack\n" +
          Tap("UIController/AniBotLeft/Content/BtnEventMergePack") + "shot " + popupShot + "\n" +
          Tap("EventMergePackPanel/Panel/Buy/BtnBuy") + "run 2\npopups\nprefs\n" +
          "find UIController/AniBotLeft/Content/BtnEventMergePack\nrestart\nrun 8\ngoto Merge\nrun 4\n"
          "find UIController/AniBotLeft/Content/BtnEventMergePack\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]);
  EXPECT_FALSE(finds[1]["active"]) << "hidden at once";
  EXPECT_FALSE(finds[2]["active"]) << "and for good";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(Pref(prefs[0], "IsBuyPack_MergeEvent"), 1);
  const auto pack = nlohmann::json::parse(engine::ReadFile(kData / "IAP_Config.json").value());
  // Added up from the store table, where amounts are text and a pack may list the same key more
  // than once. An id that matches no pack leaves 0, which the assertion after the loop catches
  // before the balance is compared with it.
  int tickets = 0;
  for (const auto& p : pack["packs"])
    if (p["PackID"] == "com.marigold.kitchen.mergeevent_pack")
      for (const auto& item : p["Items"])
        if (item["Key"] == "MiniTicket") tickets += std::stoi(item["Value"].get<std::string>());
  ASSERT_GT(tickets, 0);
  EXPECT_EQ(Pref(prefs[0], "Ticket_MergeEvent"), tickets)
      << "the week has not begun: the pack's tickets alone";
  const auto popups = out.With("popups");
  ASSERT_EQ(popups.size(), 1u);
  // Other popups may be open at this point, so the test asks just that the pack's own has closed.
  for (const auto& name : popups[0]["popups"]) EXPECT_NE(name, "EventMergePackPanel");
}

TEST_F(MergeEventPlayTest, ASelectedBubbleIsFreedForItsGemPrice) {
  SaveMidWeekWithABubble();
  const auto items = nlohmann::json::parse(engine::ReadFile(kData / "Item_Data.json").value());
  int cost = 0, level = 0;
  for (const auto& row : items) {
    if (row["ID"] == "500_1_5") cost = row["Cost"].get<int>(), level = row["ItemLevel"].get<int>();
  }
  // Whole-number division with a floor of one gem: a cost of 130 gives 5, and a cost of 20 gives 0
  // and so becomes 1. The assertion below demands a price above 1, so the test exercises the
  // division and not the floor.
  const int price = cost / 25 > 1 ? cost / 25 : 1;
  ASSERT_GT(price, 1) << "the recipe's price is its cost over 25";
  // The week is still on: the prefs say so, so the opening shows the board with the bubble.
  const auto out =
      Run("run 8\ngoto Merge\nrun 4\nprefs\n" + Tap("UIController/AniBotLeft/Content/BtnEventMerge") +
              "find EventMergePanel/Panel/MainLayer/InfoBubble\n" + Tap(std::string(kCells) + "3_3") +
              "find EventMergePanel/Panel/MainLayer/InfoBubble\n"
              "find EventMergePanel/Panel/MainLayer/InfoBubble/BtnUnlockAds\n" +
              Tap("EventMergePanel/Panel/MainLayer/InfoBubble/BtnUnlockGem") +
              "find EventMergePanel/Panel/MainLayer/InfoBubble\nstate\nquit\n",
          "2027-03-01 10:00:10");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_FALSE(finds[0]["active"]);
  EXPECT_TRUE(finds[1]["active"]) << "selecting the bubble offers to free it";
  // Freeing by video is offered for items below level 9; the expectation follows the recipe's
  // level in the table.
  EXPECT_EQ(finds[2]["active"], level < 9);
  EXPECT_FALSE(finds[3]["active"]);
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  // Starts false, so a bubble that has vanished from the board fails just like one that is still
  // closed. Status 0 is what a freed item carries.
  bool freed = false;
  for (const auto& r : states[0]["data"]["IIDOnBoard_Mini"])
    if (r["InstanceID"] == "the-bubble") freed = r["ITEM_STATUS"] == 0;
  EXPECT_TRUE(freed);
  for (const auto& kv : states[0]["data"]["ListDailyMission"]) {
    if (kv["Key"] == "7") {
      EXPECT_EQ(kv["Value"], "0") << "the small board's bubbles are not the daily mission's";
    }
  }
  for (const auto& c : states[0]["data"]["collectibles"]) {
    if (c["id"] == 2000000) {
      // The price worked out from the table is the one thing taken from the 100 gems.
      EXPECT_EQ(c["amount"], 100 - price);
    }
  }
}

TEST_F(MergeEventPlayTest, TenProducerTapsOnTheMainBoardPayAtLeastOneTicket) {
  SaveAtEventLevel();
  // One tap here and ten from the loop, eleven in all, with half a second of play after each so
  // that the taps are handled one by one.
  std::string taps = "tap BoardScreen/Board/ItemHolders/4_3\nrun 0.5\n";
  for (int i = 0; i < 10; ++i) taps += "tap BoardScreen/Board/ItemHolders/4_3\nrun 0.5\n";
  const auto out = Run("run 8\ngoto Merge\nrun 4\n" + taps +
                       "prefs\nfind UIController/AniBotLeft/Content/BtnEventMerge/goCountTicket\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  // The event has not been introduced and its panel stays closed, so the week's five starting
  // tickets are not in this balance and even one ticket must come from the taps. A lower bound is
  // used because the exact number is not fixed by the test.
  EXPECT_GE(Pref(prefs[0], "Ticket_MergeEvent").get<int>(), 1);
  // The click count has to stay below ten even though more taps than that were sent.
  EXPECT_LT(Pref(prefs[0], "TicketClick_MergeEvent").get<int>(), 10);
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_TRUE(finds[0]["active"]) << "the badge shows the tickets";
}

}  // namespace
}  // namespace mk
