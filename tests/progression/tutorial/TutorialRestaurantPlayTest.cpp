// The restaurant's task tutorials played through the real binary on edited
// saves: the player opens the task list, follows the guide's taps or stops the
// game halfway, and each tutorial is recorded once and never blocks the screen.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/data/GameData.h"
#include "core/data/TableRecords.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRecord.h"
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

// Scene paths that the scripts pass to tap, find, until and tree. The popup's own claim button,
// kClaim, is a different object from the guide's BtnClaim inside a tutorial, and the tests choose
// between them on purpose.
constexpr const char* kTaskButton = "MainCanvas/MainMenuState/BottomRegion/BtnTask";
constexpr const char* kFirstRowFinish = "TaskPanel/Panel/TaskViewport/TaskContent/TaskItem/BtnFinish";
constexpr const char* kClaim = "TaskDetailCanvas/Panel/claimBtn";

class TutorialRestaurantPlayTest : public ::testing::Test {
 public:
  // Plays one script in a fresh process on the test's data folder and returns the output, one JSON
  // record per line. The fixed clock and seed keep runs comparable, and they match the ones Start
  // uses. A bad exit code or an "error" record is an EXPECT failure, so the records still reach
  // the caller for its own checks.
  std::vector<json> Run(const std::string& script) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                          script);
    // Shows just the tail of a long error log: with 5000 characters it starts at 2000. The size
    // test comes first because the subtraction is unsigned and would wrap around for a log shorter
    // than 3000.
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    std::vector<json> lines;
    for (const auto& line : run.Lines()) lines.push_back(json::parse(line));
    for (const auto& line : lines) EXPECT_FALSE(line.contains("error")) << line.dump();
    return lines;
  }

  // A new game, its first restaurant visit played, edited to the state a case needs.
  void Start(const std::function<void(GameData&)>& edit = {}) {
    // This first process writes the save that is edited below, so it must end with exit code 0
    // before the file is read. The consent popup is accepted here, which is why the later scripts
    // never tap it. An ASSERT here leaves Start alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                       "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                      "run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n")
                  .exitCode,
              0);
    // The case's edit runs after the introductions are marked, so it has the last word on the
    // save. Both steps work on the decoded copy, and nothing takes effect until Write stores it
    // under the same key.
    GameData data = SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_);
    MarkIntroductionsPlayed(data);
    if (edit) edit(data);
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, key_));
  }

  // Tasks `done` finished and the items of `ready` on free cells of the board.
  void Progress(GameData& data, int level, const std::vector<std::string>& done, const std::string& ready) {
    // Replaces the level but appends to DoneTasks, so tasks already finished in the save stay
    // there. Placing the items of `ready` is what lets the next script claim that task at once.
    data.Level = level;
    for (const auto& id : done) data.DoneTasks.push_back(id);
    testing::PlaceTaskItems(data, testing::BuiltInTasks().at(ready), "tut-item-");
  }

  // googletest builds a new fixture for each test, so no save leaks from one test to the next,
  // while Start and Run within a test share this folder.
  TempFolder dir_;
  std::string key_ = mk::testing::SaveKey();
};

// A picture for people to look at, in the tests' output folder.
std::string Shot(const std::string& name) {
  // Returns a script command rather than taking the picture itself, ending in a newline so that it
  // can be put between two other commands. The folder is created now, before the game process has
  // to write into it.
  const auto dir = TestOutputFolder() / "tutorials";
  std::filesystem::create_directories(dir);
  return "shot " + (dir / ("restaurant-" + name + ".png")).string() + "\n";
}

// The list's first row is the first task, whose item a new board holds.
std::string OpenFirstTaskDetail() {
  // Stops right after the tap on the row. Callers follow it with "until found", because the detail
  // popup needs some time to appear. The std::string at the front is needed since two C strings
  // cannot be joined with +.
  return std::string("tap ") + kTaskButton + "\nrun 1\ntap " + kFirstRowFinish + "\n";
}

// Claims through the guide's own button instead of the popup's, so a closed popup and a done task
// prove that the guide passes the press on.
TEST_F(TutorialRestaurantPlayTest, TheFirstTaskDetailGuidesTheClaimAndEndsOnOk) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string root = "Tutorial0_1_1_1/StateMachine/";
  const auto out = Run(
      "run 8\n" + OpenFirstTaskDetail() + "until found " + root + "Claim/BtnClaim 5\nrun 1\n" +
      Shot("0_1_1_1-claim") + "tap " + root + "Claim/BtnClaim\nrun 2\nfind TaskDetailCanvas\nfind " + root +
      "AfterClaim/BtnOk\ntap " + root + "AfterClaim/BtnOk\nrun 1\nfind Tutorial0_1_1_1\nstate\nquit\n");
  // The records keep the order of the script's find commands, so the indexes below follow that
  // order. The count of three also shows that "until found" adds no such record.
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_FALSE(finds[0]["found"]) << "the claim closed the detail popup";
  EXPECT_TRUE(finds[1]["active"]) << "the guide sums up after the claim";
  EXPECT_FALSE(finds[2]["found"]) << "OK ends the tutorial";
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Count(states[0]["data"]["DoneTasks"], "0_1_1"), 1) << "the guide's tap claimed the task";
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "0_1_1_1"), 1);
}

TEST_F(TutorialRestaurantPlayTest,
       AGameStoppedDuringTheFirstTaskDetailTutorialNeverShowsItAgainNorBlocksTheClaim) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The first half stops as soon as the guide shows, without claiming, so the same task is still
  // the first row after the restart. The second half taps the popup's own claim, which a leftover
  // guide would cover.
  const auto out =
      Run("run 8\n" + OpenFirstTaskDetail() +
          "until found Tutorial0_1_1_1/StateMachine/Claim/BtnClaim 5\nstate\nrestart\nrun 8\n" +
          OpenFirstTaskDetail() + "until found " + kClaim + " 5\nrun 1\nfind Tutorial0_1_1_1\ntap " + kClaim +
          "\nrun 3\nfind TaskDetailCanvas\nstate\nquit\n");
  // One state is taken before the restart and one after it. The first proves that the tutorial is
  // recorded before the player finishes it, the second that the restart adds no second entry.
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "0_1_1_1"), 1) << "recorded when it starts";
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_FALSE(finds[0]["found"]) << "the same detail after the restart shows no tutorial";
  EXPECT_FALSE(finds[1]["found"]) << "the popup's own claim worked and closed it";
  EXPECT_EQ(Count(states[1]["data"]["DoneTasks"], "0_1_1"), 1);
  EXPECT_EQ(Count(states[1]["data"]["Tutorials"], "0_1_1_1"), 1);
}

TEST_F(TutorialRestaurantPlayTest, AClaimTappedWhileTheDetailStillGrowsInClaims) {
  // Recording the tutorial beforehand keeps its guide away, so the tap meets the popup's own claim
  // button.
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) { data.Tutorials.push_back("0_1_1_1"); }));
  // The tap comes on the popup's first frame, while its opening animation has only begun.
  const auto out = Run("run 8\n" + OpenFirstTaskDetail() + "until found " + kClaim + " 5\ntree " + kClaim +
                       "\ntap " + kClaim + "\nrun 3\nfind TaskDetailCanvas\nstate\nquit\n");
  const auto trees = With(out, "interactable");
  ASSERT_EQ(trees.size(), 1u);
  EXPECT_TRUE(trees[0]["interactable"]) << "the claim says it takes a tap";
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_FALSE(finds[0]["found"]) << "and it took it: the claim closed the detail";
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Count(states[0]["data"]["DoneTasks"], "0_1_1"), 1);
}

TEST_F(TutorialRestaurantPlayTest, ClaimingTheLevelsLastTaskLeadsFromTheLevelBadgeToTheLevelUp) {
  // Marks 0_1_1 to 0_1_12 as done and places the items of 0_1_13, so a single claim completes the
  // level.
  ASSERT_NO_FATAL_FAILURE(Start([this](GameData& data) {
    std::vector<std::string> done;
    for (int i = 1; i <= 12; ++i) done.push_back("0_1_" + std::to_string(i));
    Progress(data, 1, done, "0_1_13");
  }));
  const std::string root = "Tutorial17000000/StateMachine/";
  // The claim is made on the popup itself. The guide then appears on the level badge and
  // afterwards on the level-up button, and each wait names the next step's button so that a tap is
  // not sent before its target exists. The last "run 6" gives the level-up time to reach the saved
  // state.
  const auto out = Run("run 8\n" + OpenFirstTaskDetail() + "until found " + kClaim + " 5\nrun 1\ntap " +
                       kClaim + "\nuntil found " + root + "LevelButton/BtnLevel 5\nrun 1\ntap " + root +
                       "LevelButton/BtnLevel\nuntil found " + root + "LevelUp/BtnLevelUp 5\nrun 1\n" +
                       Shot("17000000-levelup") + "tap " + root +
                       "LevelUp/BtnLevelUp\nrun 6\nfind Tutorial17000000\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_FALSE(finds[0]["found"]);
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["data"]["Level"], 2) << "the guide's taps levelled up";
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "17000000"), 1);
}

TEST_F(TutorialRestaurantPlayTest, TheFirstLevelUpTellsItsStoryAtOnceAndNeverAgain) {
  // All thirteen tasks are done while the level is still 1, so the level-up is already due when
  // the restaurant opens. The script presses no level button, yet the final state must show level
  // 2.
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.Level = 1;
    for (int i = 1; i <= 13; ++i) data.DoneTasks.push_back("0_1_" + std::to_string(i));
  }));
  const std::string page = "TutorialStory_2/StateMachine/Page1";
  // Looks for the story three times: on the first visit, after leaving for the board and coming
  // back, and after a restart. The last one depends on the record in the save rather than on
  // anything kept in memory.
  const auto out = Run("run 8\nfind " + page + "\ntap " + page +
                       "/BtnSkip\nrun 2\ngoto Merge\nrun 4\ngoto Decoration\nrun 6\nfind TutorialStory_2\n"
                       "restart\nrun 8\nfind TutorialStory_2\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the level-up tells the story in the restaurant it happens in";
  EXPECT_FALSE(finds[1]["found"]) << "the next visit tells it no more";
  EXPECT_FALSE(finds[2]["found"]);
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["data"]["Level"], 2);
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "Story_2"), 1);
}

TEST_F(TutorialRestaurantPlayTest, ClaimingLevelTwosFirstTaskOpensTheDecorationAndTheChooserOfTheFirstPiece) {
  // Level 1 is complete with its thirteen tasks and the items of 0_2_1 are on the board, so the
  // claim in the script is the first one of level 2.
  ASSERT_NO_FATAL_FAILURE(Start([this](GameData& data) {
    std::vector<std::string> done;
    for (int i = 1; i <= 13; ++i) done.push_back("0_1_" + std::to_string(i));
    Progress(data, 2, done, "0_2_1");
  }));
  const std::string root = "Tutorial13000000/StateMachine/";
  // Follows four guided steps in order: Decorate, Renovate, TryLook and Choose. A step that fails
  // to hand over leaves the next wait without its button. The two finds at the end separate the
  // guide, which must be gone, from the chooser below it, which must stay open.
  const auto out =
      Run("run 8\n" + OpenFirstTaskDetail() + "until found " + kClaim + " 5\nrun 1\ntap " + kClaim +
          "\nuntil found " + root + "Decorate/BtnDecoration 5\nrun 1\n" + Shot("13000000-decorate") + "tap " +
          root + "Decorate/BtnDecoration\nuntil found " + root + "Renovate/BtnRenovate 5\ntap " + root +
          "Renovate/BtnRenovate\nuntil found " + root + "TryLook/BtnSkin 5\nrun 1\n" + Shot("13000000-skin") +
          "tap " + root + "TryLook/BtnSkin\nuntil found " + root + "Choose/BtnOk 5\nrun 1\n" +
          Shot("13000000-choose") + "tap " + root +
          "Choose/BtnOk\nrun 1\nfind Tutorial13000000\nfind MainCanvas/DecorationSkinState\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_FALSE(finds[0]["found"]);
  EXPECT_TRUE(finds[1]["active"]) << "the chooser stays the player's to apply or close";
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "13000000"), 1);
}

TEST_F(TutorialRestaurantPlayTest, TheNinthClaimShowsTheTaskListAndOkClosesIt) {
  // Eight tasks are done and 0_1_9 is ready, so the script's claim is the ninth.
  ASSERT_NO_FATAL_FAILURE(Start([this](GameData& data) {
    std::vector<std::string> done;
    for (int i = 1; i <= 8; ++i) done.push_back("0_1_" + std::to_string(i));
    Progress(data, 1, done, "0_1_9");
  }));
  const std::string root = "Tutorial15000000/StateMachine/";
  // TaskPanel is looked up twice, before and after the tap on OK, so the first two find records
  // name the same object with opposite expected results.
  const auto out = Run("run 8\n" + OpenFirstTaskDetail() + "until found " + kClaim + " 5\nrun 1\ntap " +
                       kClaim + "\nuntil found " + root + "OpenTasks/BtnTask 5\nrun 1\ntap " + root +
                       "OpenTasks/BtnTask\nuntil found " + root + "TaskRows/BtnOk 5\nrun 1\n" +
                       Shot("15000000-rows") + "find TaskPanel\ntap " + root +
                       "TaskRows/BtnOk\nrun 1\nfind TaskPanel\nfind Tutorial15000000\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]) << "the guide's tap opened the list";
  EXPECT_FALSE(finds[1]["found"]) << "OK closed it";
  EXPECT_FALSE(finds[2]["found"]);
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Count(states[0]["data"]["DoneTasks"], "0_1_9"), 1);
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "15000000"), 1);
}

TEST_F(TutorialRestaurantPlayTest, AtLevelFourTheTaskListShowsTheReadyLevelTaskAndGuidesItsClaim) {
  // No items are placed, because level task 1_4_1 is ready through the level alone. CurrentTasks
  // is emptied, so the task claimed at the end was listed by the game and not by this edit.
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.Level = 4;
    data.CurrentTasks.clear();
  }));
  const std::string root = "Tutorial12000000/StateMachine/";
  // Here the guide presses both the row's finish button and the popup's claim, so kFirstRowFinish
  // and kClaim are not used. DoneTasks holding 1_4_1 shows that the guide chose the level task's
  // row.
  const auto out = Run(std::string("run 8\ngoto Decoration\nrun 4\ntap ") + kTaskButton + "\nuntil found " +
                       root + "FinishTask/BtnFinish 5\nrun 1\n" + Shot("12000000-finish") + "tap " + root +
                       "FinishTask/BtnFinish\nuntil found " + root + "Claim/BtnClaim 8\nrun 1\ntap " + root +
                       "Claim/BtnClaim\nrun 3\nfind Tutorial12000000\nstate\nquit\n");
  const auto finds = With(out, "found");
  ASSERT_EQ(finds.size(), 1u);
  EXPECT_FALSE(finds[0]["found"]) << "the guide ended with the claim";
  const auto states = With(out, "data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "12000000"), 1);
  EXPECT_EQ(Count(states[0]["data"]["DoneTasks"], "1_4_1"), 1) << "the level task was claimed";
}

}  // namespace
}  // namespace mk
