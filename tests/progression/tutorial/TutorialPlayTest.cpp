// A new game played through the real binary with the tutorials on: the
// restaurant's first visit, then the board's opening followed by hand.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

// A new game is played by script in a headless run, and its JSON replies are checked against the
// path a first-time player takes. Run starts the game on the test's own folder and parses the
// replies, and Lines::With then picks those with a given key in script order. Assertions index
// into these picks, so the commands in a script and the indexes below it must change together. A
// restart command inside a script reloads the same folder, which is how a test sees what was
// saved.
struct Lines {
  std::vector<nlohmann::json> all;
  std::vector<nlohmann::json> With(const std::string& field) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : all) {
      if (line.contains(field)) out.push_back(line);
    }
    return out;
  }
};

class TutorialPlayTest : public ::testing::Test {
 public:
  // With an exitCode pointer the caller judges the result; without one a non-zero exit fails the
  // test here and shows the last 3000 characters of the error output.
  Lines Run(const std::string& script, int* exitCode = nullptr) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "3", "--script", "-"},
                          script);
    if (exitCode)
      *exitCode = run.exitCode;
    else
      EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    Lines lines;
    for (const auto& line : run.Lines()) lines.all.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Counts exact matches, so an id recorded twice gives 2 and fails a check for 1.
  static int Count(const nlohmann::json& list, const std::string& id) {
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }
  TempFolder dir_;
};

// The script takes the opening's steps in order, with a find after each to show which step is
// current: the merge, the producer, the first order, then none.
TEST_F(TutorialPlayTest, ANewGameFollowsTheHandThroughTheFirstMergeTheProducerAndTheFirstOrder) {
  const auto out = TestOutputFolder();
  const auto lines = Run(R"(run 8
tap ConsentPopup/Accept
run 5
find Tutorial10000000/Dialog/DialogPanel
shot )" + (out / "tutorial_restaurant_first_visit.png").string() +
                         R"(
tap UIController/*/*/BtnPlay
run 5
scenes
find Tutorial3_1_3/StateMachine/MergeFirstItems
shot )" + (out / "tutorial_first_merge.png").string() +
                         R"(
# The mask holds the rest of the screen: the order card does not take this tap.
tap TaskCanvas/TaskViewport/TaskContainer/0_1_2/BtnFinish
run 1
state
drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/Board/ItemHolders/3_4
run 2
find BoardScreen/Board/ItemHolders/3_4/1_1_2
find Tutorial3_1_3/StateMachine/TapProducer
tap BoardScreen/Board/ItemHolders/4_3
run 1
tap BoardScreen/Board/ItemHolders/4_3
run 1
find Tutorial3_1_3/StateMachine/ServeFirstOrder
tap Tutorial3_1_3/StateMachine/ServeFirstOrder/BtnGo
run 2
find Tutorial3_1_3
state
restart
run 8
goto Merge
run 4
find Tutorial3_1_3
state
quit
)");
  const auto finds = lines.With("found");
  // The indexes follow the script: 0 is the restaurant's greeting, 1 to 4 are the steps and the
  // merged plate, 5 comes after serving and 6 after the restart.
  ASSERT_EQ(finds.size(), 7u);
  EXPECT_TRUE(finds[0]["active"]) << "the guide greets a new player in the restaurant";
  EXPECT_TRUE(finds[1]["active"]) << "the board's opening starts on the first merge screen";
  EXPECT_TRUE(finds[2]["found"]) << "the two plates merged";
  EXPECT_TRUE(finds[3]["active"]) << "then the producer is pointed at";
  EXPECT_TRUE(finds[4]["active"]) << "then the first order";
  EXPECT_FALSE(finds[5]["found"]) << "serving ends the tutorial";
  EXPECT_FALSE(finds[6]["found"]) << "a finished tutorial never comes back";
  const auto states = lines.With("data");
  ASSERT_EQ(states.size(), 3u);
  // The tap on the order's finish button comes while the merge step masks the screen, so no task
  // is done yet. The later tap on BtnGo brings the count to 1.
  EXPECT_EQ(states[0]["data"]["DoneTasks"].size(), 0u) << "a tap outside the pointed cells is held";
  EXPECT_EQ(states[1]["data"]["DoneTasks"].size(), 1u) << "the pointed order was served";
  EXPECT_EQ(states[1]["timeScale"], 1.0);
  // The first state is taken in the middle of the opening and already holds both ids, so a
  // tutorial is recorded when it starts. The later states show that finishing it and restarting
  // add no second entry.
  for (const auto& state : states) {
    EXPECT_EQ(Count(state["data"]["Tutorials"], "10000000"), 1);
    EXPECT_EQ(Count(state["data"]["Tutorials"], "3_1_3"), 1);
  }
}

// The restart comes while the first step still waits for its merge, the moment when the mask would
// do most harm if it came back.
TEST_F(TutorialPlayTest, ARestartInTheMiddleOfTheOpeningLeavesTheBoardFreeToPlay) {
  const auto lines = Run(R"(run 8
tap ConsentPopup/Accept
run 5
goto Merge
run 4
find Tutorial3_1_3/StateMachine/MergeFirstItems
restart
run 8
goto Merge
run 4
find Tutorial3_1_3
drag BoardScreen/Board/ItemHolders/5_2 BoardScreen/Board/ItemHolders/5_4
run 1
find BoardScreen/Board/ItemHolders/5_4/2_1_2
state
quit
)");
  const auto finds = lines.With("found");
  ASSERT_EQ(finds.size(), 3u);
  EXPECT_TRUE(finds[0]["active"]);
  EXPECT_FALSE(finds[1]["found"]) << "an interrupted tutorial is recorded at its start and does not return";
  // The drag uses cells 5_2 and 5_4, not the plates the opening points at, so a mask still in
  // place would have held it.
  EXPECT_TRUE(finds[2]["found"]) << "the board takes any merge after the restart";
  const auto states = lines.With("data");
  ASSERT_EQ(states.size(), 1u);
  // A time scale of 1 shows that the interrupted tutorial left no pause behind.
  EXPECT_EQ(states[0]["timeScale"], 1.0);
}

}  // namespace
}  // namespace mk
