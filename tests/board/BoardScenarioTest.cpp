// The board played through the real game binary with the script driver.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// Game runs here share this clock and the seed 3 in GameArgs, so a script meets the same start
// time and random source in each run.
constexpr const char* kClock = "2027-03-01 10:00:00";
const std::filesystem::path kScenarios = std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "scenarios";

std::vector<std::string> GameArgs(const std::filesystem::path& dir, const std::string& script) {
  return {"--headless", "--data-dir", dir.string(),
          "--clock",    kClock,       "--seed",
          "3",          "--script",   (kScenarios / script).string()};
}

// Returns a pointer into data's own list, or null for an empty cell, so it is good only while that
// GameData lives unchanged. The first match wins: two records on one cell would look like one
// here, which is why ExpectValidBoard checks for sharing.
const IngameItemData* At(const GameData& data, int x, int y) {
  for (const auto& r : data.IIDOnBoard) {
    if (r.Point.X == x && r.Point.Y == y) return &r;
  }
  return nullptr;
}

int Energy(const nlohmann::json& state) {
  for (const auto& c : state["data"]["collectibles"]) {
    if (c["id"] == 3000000) return c["amount"];
  }
  // Two states that both lack the entry differ by 0, so the checks below, which expect a change of
  // -1 or +6, still fail.
  return -1;
}

// Every record on its own cell of the grid.
void ExpectValidBoard(const GameData& data) {
  std::set<int> cells;
  for (const auto& r : data.IIDOnBoard) {
    EXPECT_TRUE(r.Point.X >= 0 && r.Point.X < 9 && r.Point.Y >= 0 && r.Point.Y < 7) << r.ID;
    // With 7 rows to a column, X * 7 + Y gives each of the 63 cells its own number: (3,4) is 25
    // and (8,6) is 62. The insert reports false when an earlier record has taken the number.
    EXPECT_TRUE(cells.insert(r.Point.X * 7 + r.Point.Y).second) << r.ID << " shares " << r.Point.ToString();
  }
}

class BoardScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key comes first because Save and both writes below use it.
    key_ = mk::testing::SaveKey();
    // A first start that accepts consent leaves the first board in the save.
    ASSERT_EQ(RunGame(GameArgs(dir_.Path(), "first_start_accept_consent.txt")).exitCode, 0);
    before_ = Save();
    // These cases play the board's rules on the first board, without its opening tutorial.
    before_.Tutorials.push_back("3_1_3");
    // The edited state goes into the main save and the backup, so the two agree when a case
    // starts.
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", before_, key_));
    ASSERT_TRUE(SaveFile::Write(dir_ / "dataBackUp.dat", before_, key_));
    // The merge cases rest on these two equal items.
    ASSERT_EQ(At(before_, 3, 2)->ID, "1_1_1");
    ASSERT_EQ(At(before_, 3, 4)->ID, "1_1_1");
  }

  // Reads the file as it is on disk at that moment, so call it once the game process has ended.
  GameData Save() { return SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_); }

  // Runs the script to its end and parses each output line as JSON; a line that is not JSON throws
  // and fails the case. On a bad exit code the last 3000 characters of the error output are shown.
  std::vector<nlohmann::json> Play(const std::string& script) {
    GameRun run = RunGame(GameArgs(dir_.Path(), script));
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    std::vector<nlohmann::json> lines;
    for (const auto& line : run.Lines()) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  TempFolder dir_;
  std::string key_;
  GameData before_;
};

TEST_F(BoardScenarioTest, TwoEqualItemsMergeIntoTheNextOfTheirChainAndTheSaveShowsIt) {
  const auto lines = Play("board_merge.txt");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back()["found"], true);
  const GameData after = Save();
  // The dragged item's cell is emptied and the result stands on the target's cell, so the board
  // holds one record less.
  EXPECT_FALSE(At(after, 3, 2));
  ASSERT_TRUE(At(after, 3, 4));
  EXPECT_EQ(At(after, 3, 4)->ID, "1_1_2");
  EXPECT_EQ(after.IIDOnBoard.size(), before_.IIDOnBoard.size() - 1);
  ExpectValidBoard(after);
}

TEST_F(BoardScenarioTest, ASwapMovesTheTargetToTheNearestFreeCell) {
  // The displaced item is expected on this cell, so it has to be free beforehand.
  ASSERT_FALSE(At(before_, 5, 1));
  const auto lines = Play("board_swap.txt");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2]["found"], true);
  EXPECT_EQ(lines.back()["found"], true);
  const GameData after = Save();
  EXPECT_EQ(At(after, 4, 1)->ID, "2_1_1");
  EXPECT_EQ(At(after, 5, 1)->ID, "3_1_1");
  EXPECT_FALSE(At(after, 5, 2)) << "the start cell is left free";
  EXPECT_EQ(after.IIDOnBoard.size(), before_.IIDOnBoard.size());
}

TEST_F(BoardScenarioTest, TappingTheProducerSpendsOneEnergyAndPlacesAnItemFromItsTable) {
  ASSERT_FALSE(At(before_, 5, 3));
  const auto lines = Play("board_producer.txt");
  ASSERT_GE(lines.size(), 3u);
  // The last two lines are the states before and after the tap, so their difference is the cost of
  // that tap alone.
  const auto& first = lines[lines.size() - 2];
  const auto& second = lines.back();
  EXPECT_EQ(Energy(second), Energy(first) - 1);
  const GameData after = Save();
  const IngameItemData* drop = At(after, 5, 3);
  ASSERT_TRUE(drop) << "the nearest free cell below the producer";
  const std::set<std::string> table = {"2_1_1", "3_1_1", "2_1_2", "3_1_2"};
  EXPECT_TRUE(table.count(drop->ID)) << drop->ID;
  // The drop also comes out of the producer's own stock.
  EXPECT_EQ(At(after, 4, 3)->CurrentItemCandrop, At(before_, 4, 3)->CurrentItemCandrop - 1);
}

TEST_F(BoardScenarioTest, ADropOnACobwebbedTwinFreesItAndAConsumablePaysOnItsSecondTap) {
  ASSERT_EQ(At(before_, 6, 2)->ITEM_STATUS, ITEM_STATUS::COBWEBBED);
  ASSERT_EQ(At(before_, 8, 0)->ID, "202_4_2");
  const auto lines = Play("board_cobweb_and_consumable.txt");
  // The script prints states and find answers mixed together, so they are split by kind and then
  // compared in order.
  std::vector<nlohmann::json> states, finds;
  for (const auto& line : lines) {
    if (line.contains("data")) states.push_back(line);
    if (line.contains("found")) finds.push_back(line);
  }
  ASSERT_EQ(states.size(), 2u);
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_EQ(finds[0]["found"], true) << "the merge result on the cobweb's cell";
  EXPECT_EQ(finds[1]["found"], false) << "the consumable is used up";
  EXPECT_EQ(Energy(states[1]), Energy(states[0]) + 6);
  const GameData after = Save();
  EXPECT_EQ(At(after, 6, 2)->ID, "2_1_2");
  EXPECT_EQ(At(after, 6, 2)->ITEM_STATUS, ITEM_STATUS::NONE);
  EXPECT_FALSE(At(after, 5, 2));
  EXPECT_FALSE(At(after, 8, 0));
}

TEST_F(BoardScenarioTest, AMergeOnAFullBoardStillSavesAValidBoard) {
  GameData full = before_;
  // The index runs through 9 columns of 7 cells: i = 30 is column 4, row 2. Cells that are taken
  // keep their item, the others get a filler.
  for (int i = 0; i < 63; ++i) {
    if (!At(full, i / 7, i % 7)) full.IIDOnBoard.emplace_back("4_1_1", Point(i / 7, i % 7));
  }
  ASSERT_EQ(full.IIDOnBoard.size(), 63u);
  ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", full, key_));
  Play("board_merge.txt");
  const GameData after = Save();
  EXPECT_EQ(after.IIDOnBoard.size(), 62u);
  EXPECT_EQ(At(after, 3, 4)->ID, "1_1_2");
  ExpectValidBoard(after);
}

TEST_F(BoardScenarioTest, AKillRightAfterAMergeLeavesTheMergedItemOrTheTwoOriginals) {
  const std::string binary = MK_GAME_BINARY;
  // The rounds wait 0, 40 and 80 ms after the answer, so the kill falls at different moments of
  // the saving.
  for (int round = 0; round < 3; ++round) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      // The child's standard output becomes the pipe. Both original ends are closed afterwards, as
      // the copy on descriptor 1 is enough.
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<std::string> args = GameArgs(dir_.Path(), "board_merge_then_run.txt");
      // The program name is put in before the pointers are taken, because an insert moves the
      // strings and would leave argv pointing at old places.
      args.insert(args.begin(), binary);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      // Reached only if execv fails; _exit ends the child at once, so it does not go on running
      // the tests as a second copy.
      _exit(127);
    }
    // While the parent held a write end, read would not report the end of the output after the
    // child had gone.
    close(out[1]);
    // The driver prints the find's answer once the merge has been released.
    std::string seen;
    char buffer[4096];
    // One read may bring only part of a line, so the text is collected until the word appears, the
    // output ends or a read fails.
    while (seen.find("\"found\"") == std::string::npos) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40 * round));
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure that the process is gone before the save is read.
    waitpid(pid, &status, 0);
    close(out[0]);
    // Checked after the child and the pipe are cleaned up, because a failed ASSERT leaves the
    // function here.
    ASSERT_NE(seen.find("\"found\":true"), std::string::npos) << seen;

    const GameData after = Save();
    ExpectValidBoard(after);
    const IngameItemData* a = At(after, 3, 2);
    const IngameItemData* b = At(after, 3, 4);
    // Either state is accepted, but not a mixture such as one original missing with no merged item
    // in its place.
    const bool originals = a && b && a->ID == "1_1_1" && b->ID == "1_1_1";
    const bool merged = !a && b && b->ID == "1_1_2";
    EXPECT_TRUE(originals || merged) << "round " << round;
    EXPECT_EQ(after.IIDOnBoard.size(), before_.IIDOnBoard.size() - (merged ? 1 : 0)) << "round " << round;
    // Start again from the first board for the next round.
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", before_, key_));
  }
}

}  // namespace
}  // namespace mk
