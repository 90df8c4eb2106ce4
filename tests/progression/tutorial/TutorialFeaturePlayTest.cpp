// The feature introductions of the merge screen and the restaurant, played
// through the real binary on edited saves: each starts on the arrival its
// condition names, is followed by the player's own taps, and is recorded once.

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
#include "support/TempFolder.h"

namespace mk {
namespace {

using nlohmann::json;

std::string SaveKey() {
  return engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json", "/nonexistent", {})
      .GetString("save.key");
}

IngameItemData Record(const std::string& id, const std::string& instance) {
  IngameItemData r;
  r.ID = id;
  r.InstanceID = instance;
  return r;
}

class TutorialFeaturePlayTest : public ::testing::Test {
 public:
  struct Outcome {
    std::vector<json> lines;
    std::vector<json> With(const std::string& field) const {
      std::vector<json> out;
      for (const auto& line : lines) {
        if (line.contains(field)) out.push_back(line);
      }
      return out;
    }
  };

  Outcome Run(const std::string& script) {
    GameRun run = RunGame({"--headless", "--data-dir", dir_->Path().string(), "--set", "ads.test_policy=none",
                           "--clock", "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                          script);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    Outcome out;
    for (const auto& line : run.Lines()) out.lines.push_back(json::parse(line));
    for (const auto& line : out.lines) EXPECT_FALSE(line.contains("error")) << line.dump();
    return out;
  }

  // A new game past the board's opening, edited to the state a case needs.
  void Start(const std::function<void(GameData&)>& edit) {
    ASSERT_EQ(RunGame({"--headless", "--data-dir", dir_->Path().string(), "--set", "ads.test_policy=none", "--clock",
                       "2027-03-01 10:00:00", "--seed", "7", "--script", "-"},
                      "run 8\ntap ConsentPopup/Accept\nrun 5\nquit\n")
                  .exitCode,
              0);
    GameData data = SaveFile::Decode(engine::ReadFile(*dir_ / "data.dat").value(), key_);
    data.Tutorials.push_back("3_1_3");
    edit(data);
    ASSERT_TRUE(SaveFile::Write(*dir_ / "data.dat", data, key_));
  }

  static int Count(const json& list, const std::string& id) {
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }

  std::unique_ptr<TempFolder> dir_ = std::make_unique<TempFolder>();
  std::string key_ = SaveKey();
};

TEST_F(TutorialFeaturePlayTest, TheQueueButtonIsIntroducedOnceAndTwoTapsBringItsItemsOut) {
  ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
    data.ListItemInQueue = {Record("2_1_1", "queued-1"), Record("2_1_1", "queued-2")};
  }));
  const auto out = Run(R"(run 8
goto Merge
run 4
find Tutorial11100000/StateMachine/TakeFromQueue
tap Tutorial11100000/StateMachine/TakeFromQueue/BtnQueue
run 1
find Tutorial11100000/StateMachine/TakeFromQueue
tap Tutorial11100000/StateMachine/TakeFromQueue/BtnQueue
run 1
find Tutorial11100000
state
goto Decoration
run 4
goto Merge
run 4
find Tutorial11100000
quit
)");
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "a waiting item on the first visit after the opening";
  EXPECT_TRUE(finds[1]["active"]) << "one tap does not end it";
  EXPECT_FALSE(finds[2]["found"]) << "the second tap does";
  EXPECT_FALSE(finds[3]["found"]) << "never again";
  const auto states = out.With("data");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states[0]["data"]["ListItemInQueue"].empty()) << "both taps took an item out";
  EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "11100000"), 1);
}

TEST_F(TutorialFeaturePlayTest, AtLevelThreeTheInventoryTutorialOpensTheBoxAndThePlayerTakesTheItemOut) {
  struct Case {
    bool stored;
    const char* why;
  };
  for (const Case c : {Case{true, "an item to take out"}, Case{false, "an empty box removes the tutorial"}}) {
    SCOPED_TRACE(c.why);
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([&](GameData& data) {
      data.Level = 3;
      data.Tutorials.push_back("11100000");
      if (c.stored) data.IIDInInventory = {Record("1_1_2", "stored-1")};
    }));
    const std::string root = "TutorialGetItemFromInventoryTutorial/StateMachine/";
    const auto out = Run("run 8\ngoto Merge\nrun 4\nfind " + root + "OpenInventory\n" +
                         (c.stored ? "tap " + root + "OpenInventory/BtnInventory\nrun 1\nfind " + root +
                                         "TakeItem\ntap InventoryPanel/Panel/TaskContent/InventoryItem_0\nrun 2\n"
                                   : std::string("run 1\n")) +
                         "find TutorialGetItemFromInventoryTutorial\nstate\nquit\n");
    const auto finds = out.With("found");
    const auto states = out.With("data");
    ASSERT_EQ(states.size(), 1u);
    const auto& data = states[0]["data"];
    EXPECT_EQ(Count(data["Tutorials"], "GetItemFromInventoryTutorial"), 1) << "recorded when it starts";
    EXPECT_FALSE(finds.back()["found"]);
    EXPECT_EQ(states[0]["timeScale"], 1.0);
    if (!c.stored) continue;
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_TRUE(finds[0]["active"]);
    EXPECT_TRUE(finds[1]["active"]) << "the box opened and the guide points into it";
    EXPECT_TRUE(data["IIDInInventory"].empty());
    bool onBoard = false;
    for (const auto& r : data["IIDOnBoard"]) onBoard |= r["InstanceID"] == "stored-1";
    EXPECT_TRUE(onBoard) << "the stored item is back on the board";
  }
}

TEST_F(TutorialFeaturePlayTest, AtLevelFiveTheShopIsIntroducedUnlessItsFreeSupplyWasTakenToday) {
  struct Case {
    int takenDay;  // "Ad_EnergyChest": the day of the year the free supply was taken
    bool shows;
  };
  // The test clock is 1 March 2027: day 60 of the year.
  for (const Case c : {Case{-1, true}, Case{59, true}, Case{60, false}}) {
    SCOPED_TRACE(c.takenDay);
    dir_ = std::make_unique<TempFolder>();
    ASSERT_NO_FATAL_FAILURE(Start([](GameData& data) {
      data.Level = 5;
      data.Tutorials.insert(data.Tutorials.end(), {"11100000", "GetItemFromInventoryTutorial"});
    }));
    {
      engine::PreferenceStore prefs(*dir_ / engine::PreferenceStore::kFileName);
      if (c.takenDay >= 0) prefs.SetInt("Ad_EnergyChest", c.takenDay);
      ASSERT_TRUE(prefs.Save());
    }
    const auto out = Run(std::string("until scene Merge 30\nrun 4\nfind TutorialShopTutorial/StateMachine/OpenShop\n") +
                         (c.shows ? "tap TutorialShopTutorial/StateMachine/OpenShop/BtnShop\nrun 2\npopups\n" : "") +
                         "find TutorialShopTutorial\nstate\nquit\n");
    const auto finds = out.With("found");
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[0]["found"], c.shows);
    EXPECT_FALSE(finds[1]["found"]);
    const auto states = out.With("data");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(Count(states[0]["data"]["Tutorials"], "ShopTutorial"), c.shows ? 1 : 0);
    if (c.shows) {
      const auto popups = out.With("popups");
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_FALSE(popups[0]["popups"].empty()) << "the guide's button opened the shop";
    }
  }
}

}  // namespace
}  // namespace mk
