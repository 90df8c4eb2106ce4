// The restaurant's task tutorials played through the real binary on edited
// saves: the player opens the task list, follows the guide's taps or stops the
// game halfway, and each tutorial is recorded once and never blocks the screen.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/PlayedTutorials.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using nlohmann::json;

constexpr const char* kTaskButton = "MainCanvas/MainMenuState/BottomRegion/BtnTask";
constexpr const char* kFirstRowFinish = "TaskPanel/Panel/TaskContent/TaskItem/BtnFinish";
constexpr const char* kClaim = "TaskDetailCanvas/Panel/claimBtn";

class TutorialRestaurantPlayTest : public ::testing::Test {
 public:
  std::vector<json> Run(const std::string& script) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                          script);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    std::vector<json> lines;
    for (const auto& line : run.Lines()) lines.push_back(json::parse(line));
    for (const auto& line : lines) EXPECT_FALSE(line.contains("error")) << line.dump();
    return lines;
  }

  // A new game, its first restaurant visit played, edited to the state a case needs.
  void Start(const std::function<void(GameData&)>& edit = {}) {
    ASSERT_EQ(RunGame({"--headless", "--data-dir", dir_.Path().string(), "--set", "ads.test_policy=none",
                       "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                      "run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n")
                  .exitCode,
              0);
    GameData data = SaveFile::Decode(engine::ReadFile(dir_ / "data.dat").value(), key_);
    MarkIntroductionsPlayed(data);
    if (edit) edit(data);
    ASSERT_TRUE(SaveFile::Write(dir_ / "data.dat", data, key_));
  }

  static std::vector<json> With(const std::vector<json>& lines, const std::string& field) {
    std::vector<json> out;
    for (const auto& line : lines) {
      if (line.contains(field)) out.push_back(line);
    }
    return out;
  }
  static int Count(const json& list, const std::string& id) {
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }

  TempFolder dir_;
  std::string key_ = engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                                "/nonexistent", {})
                         .GetString("save.key");
};

// The list's first row is the first task, whose item a new board holds.
std::string OpenFirstTaskDetail() {
  return std::string("tap ") + kTaskButton + "\nrun 1\ntap " + kFirstRowFinish + "\n";
}

TEST_F(TutorialRestaurantPlayTest, TheFirstTaskDetailGuidesTheClaimAndEndsOnOk) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string root = "Tutorial0_1_1_1/StateMachine/";
  const auto out = Run("run 8\n" + OpenFirstTaskDetail() + "until found " + root + "Claim/BtnClaim 5\nrun 1\ntap " +
                       root + "Claim/BtnClaim\nrun 2\nfind TaskDetailCanvas\nfind " + root + "AfterClaim/BtnOk\ntap " +
                       root + "AfterClaim/BtnOk\nrun 1\nfind Tutorial0_1_1_1\nstate\nquit\n");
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

TEST_F(TutorialRestaurantPlayTest, AGameStoppedDuringTheFirstTaskDetailTutorialNeverShowsItAgainNorBlocksTheClaim) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto out = Run("run 8\n" + OpenFirstTaskDetail() +
                       "until found Tutorial0_1_1_1/StateMachine/Claim/BtnClaim 5\nstate\nrestart\nrun 8\n" +
                       OpenFirstTaskDetail() + "until found " + kClaim + " 5\nrun 1\nfind Tutorial0_1_1_1\ntap " +
                       kClaim + "\nrun 3\nfind TaskDetailCanvas\nstate\nquit\n");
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

}  // namespace
}  // namespace mk
