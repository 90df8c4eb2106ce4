/*
 * Checks how players are sorted into seven segments by money spent and level, and how the segment
 * then picks ad settings. The rule is first tested alone with plain data, then through the
 * controller, which takes the money from a preference, the level from a service and the table from
 * a content file. That table is shared static state, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/config/FirebaseServiceController.h"
#include "core/devtools/OfflineRemoteConfig.h"
#include "core/segment/PlayerClassifyController.h"
#include "platform/Application.h"
#include "platform/ContentFolder.h"
#include "platform/JsonRecord.h"
#include "platform/PreferenceStore.h"
#include "support/TempFolder.h"
#include "support/TestServices.h"

namespace mk {
namespace {

// Money comes first: reaching a money bound gives segment 4, 5 or 6 whatever the level. Below the
// first money bound the level alone decides between 0 and 3, so 0.98 at level 80 is still segment
// 3. A bound belongs to the segment it opens, as level 7 gives 1 and level 6 gives 0.
TEST(PlayerClassifyRule, ThresholdsAtAndAroundEachBound) {
  const PlayerClassifyData data;  // 0.99 / 9.99 / 19.99 and levels 7 / 15 / 21
  struct Case {
    float spent;
    int level;
    int segment;
  } cases[] = {
      {0.f, 0, 0},    {0.f, 1, 0},    {0.f, 3, 0},     {0.f, 6, 0},    {0.f, 7, 1},
      {0.f, 14, 1},   {0.f, 15, 2},   {0.f, 20, 2},    {0.f, 21, 3},   {0.f, 80, 3},
      {0.98f, 80, 3}, {0.99f, 1, 4},  {0.99f, 80, 4},  {9.98f, 30, 4}, {9.99f, 1, 5},
      {19.98f, 1, 5}, {19.99f, 1, 6}, {19.99f, 30, 6}, {500.f, 0, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerClassifyController::Classify(data, c.spent, c.level), c.segment)
        << "spent " << c.spent << " level " << c.level;
  }
}

// A bound that is not in the list cannot be reached: with a single money bound even 100 stays in
// segment 4, and without level bounds level 99 stays in segment 0.
TEST(PlayerClassifyRule, ShortThresholdListsLackTheMissingBounds) {
  PlayerClassifyData data;
  data.moneyThreshold = {5.f};
  data.LevelThresholds = {};
  EXPECT_EQ(PlayerClassifyController::Classify(data, 100.f, 1), 4);
  EXPECT_EQ(PlayerClassifyController::Classify(data, 1.f, 99), 0);
}

TEST(PlayerClassifyTable, MissingFieldsKeepTheirInitialValues) {
  const auto data = engine::JsonRecord::FromJson<PlayerClassifyData>(R"({"LevelThresholds":[2,4,6]})");
  EXPECT_EQ(data.LevelThresholds, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(data.moneyThreshold, (std::vector<float>{0.99f, 9.99f, 19.99f}));
  EXPECT_EQ(data.LevelBannerAds, 0);
  EXPECT_EQ(PlayerClassifyController::Classify(data, 0.f, 6), 3);
}

class PlayerClassifyControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ContentFolder::SetPath(content_.Path());
    engine::PreferenceStore::SetCurrent(&prefs_);
    auto& hooks = TestServices::Get();
    // The hook reads the field when it is called, so a test can change the level between two
    // queries. It captures the fixture, which is why the teardown installs fresh services.
    hooks.playerLevel = [this] { return level_; };
  }
  void TearDown() override {
    PlayerClassifyController::SetData({});
    TestServices::Install();
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::ContentFolder::SetPath({});
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the table is loaded.
  void WriteTable(const std::string& text) { std::ofstream(content_ / "Player_Classify_Data.json") << text; }

  OfflineRemoteConfigScope remote_;
  engine::Application app_;
  TempFolder content_;
  TempFolder data_;
  engine::PreferenceStore prefs_{data_ / "prefs.sqlite3"};
  int level_ = 1;
};

// The segment is the index into both ad lists, so the table needs an entry, even an empty one, for
// each segment in between. Only the entries for 0, 1 and 4 carry names that can be told apart.
TEST_F(PlayerClassifyControllerTest, ReadsSpendPreferenceAndLevelAndPicksThatSegmentsAdEntries) {
  WriteTable(
      R"({"adsSettingsCollection":[{"adsSettings":[{"adsName":"s0"}]},{"adsSettings":[{"adsName":"s1"}]},
    {"adsSettings":[]},{"adsSettings":[]},{"adsSettings":[{"adsName":"s4"}]},{"adsSettings":[]},{"adsSettings":[]}],
    "adsFullConditions":[{"Task_ID":"c0"},{"Task_ID":"c1"},{},{},{"Task_ID":"c4"},{},{}]})");
  PlayerClassifyController::LoadData();

  level_ = 7;
  EXPECT_EQ(PlayerClassifyController::GetPlayerClassifyLevel(), 1);
  // The player type is the segment plus one.
  EXPECT_EQ(PlayerClassifyController::GetPlayerType(), 2);
  ASSERT_NE(PlayerClassifyController::GetAdsSettings(), nullptr);
  EXPECT_EQ(PlayerClassifyController::GetAdsSettings()->adsSettings.at(0).adsName, "s1");
  EXPECT_EQ(PlayerClassifyController::GetAdsFullCondition()->Task_ID, "c1");

  // Spending exactly the first bound moves the player from segment 1 to 4 without a reload,
  // because the preference is read anew at each query.
  prefs_.SetFloat(PlayerClassifyController::TOTAL_IAP_SPENDED, 0.99f);
  EXPECT_EQ(PlayerClassifyController::GetPlayerClassifyLevel(), 4);
  EXPECT_EQ(PlayerClassifyController::GetAdsSettings()->adsSettings.at(0).adsName, "s4");
  EXPECT_EQ(PlayerClassifyController::GetAdsFullCondition()->Task_ID, "c4");
}

TEST_F(PlayerClassifyControllerTest, MissingAdEntryIsNullNotOutOfRange) {
  WriteTable(R"({"adsSettingsCollection":[{"adsSettings":[]}],"adsFullConditions":[]})");
  PlayerClassifyController::LoadData();
  // Level 21 gives segment 3, while the table has one settings entry and no condition, so both
  // lookups lie past the end.
  level_ = 21;
  EXPECT_EQ(PlayerClassifyController::GetAdsSettings(), nullptr);
  EXPECT_EQ(PlayerClassifyController::GetAdsFullCondition(), nullptr);
}

TEST_F(PlayerClassifyControllerTest, UnreadableTableKeepsTheInitialThresholds) {
  // A string where a list belongs makes the table unreadable. The built-in level bound of 7 still
  // applies, hence segment 1.
  WriteTable(R"({"LevelThresholds":"seven"})");
  PlayerClassifyController::LoadData();
  level_ = 7;
  EXPECT_EQ(PlayerClassifyController::GetPlayerClassifyLevel(), 1);
}

// Guards the data file itself: three bounds of each kind make seven segments, counting the one
// below all bounds, and both ad lists need one entry for each.
TEST(PlayerClassifyShippedTable, HasSevenSegmentsAndThreeBoundsOfEachKind) {
  std::ifstream file(std::string(MK_SOURCE_DATA_DIR) + "/Player_Classify_Data.json");
  std::stringstream text;
  text << file.rdbuf();
  const auto data = engine::JsonRecord::FromJson<PlayerClassifyData>(text.str());
  EXPECT_EQ(data.moneyThreshold.size(), 3u);
  EXPECT_EQ(data.LevelThresholds.size(), 3u);
  EXPECT_EQ(data.adsSettingsCollection.size(), 7u);
  EXPECT_EQ(data.adsFullConditions.size(), 7u);
}

}  // namespace
}  // namespace mk
