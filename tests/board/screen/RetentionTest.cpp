/*
 * Checks the retention counters by starting one store on chosen dates, then reading both the
 * numbers it saved and the properties it reported. What one start writes is what the next one
 * finds, so the order of the dates within a test matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/screen/Retention.h"
#include "platform/PreferenceStore.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using namespace std::chrono;

// The preferences live in a temporary folder that belongs to the fixture, so each test begins with
// an empty store. The properties map keeps the last value reported under a name.
struct RetentionFixture {
  TempFolder dir;
  engine::PreferenceStore prefs{dir.Path() / "prefs.db"};
  std::map<std::string, std::string> properties;
  void Start(sys_days day, std::string_view prefix = "", int segment = 0) {
    Retention::Update(prefs, prefix, day, segment, [this](std::string_view n, std::string_view v) {
      properties[std::string(n)] = std::string(v);
    });
  }
};

TEST(RetentionTest, CountsWholeDaysAcrossANewYearAndDistinctDaysPlayed) {
  RetentionFixture f;
  f.Start(sys_days{2026y / December / 30});
  EXPECT_EQ(f.properties["retent_type"], "0");
  EXPECT_EQ(f.properties["days_played"], "0");
  // The stamp is the day of the year counted from 1: 2026 has 365 days, so 30 December is 364.
  EXPECT_EQ(f.prefs.GetInt("retent_typestamp"), 364);
  f.Start(sys_days{2026y / December / 30});
  EXPECT_EQ(f.prefs.GetInt("days_playedcount"), 0) << "the same day again";
  f.Start(sys_days{2027y / January / 2});
  EXPECT_EQ(f.properties["retent_type"], "3") << "30 December to 2 January";
  EXPECT_EQ(f.prefs.GetInt("retent_typestamp"), 2);
  EXPECT_EQ(f.properties["days_played"], "1");
  // Both second Januaries have the stamp 2, so the day of the year cannot tell them apart. The
  // count still grows by the 365 days between them, from 3 to 368.
  f.Start(sys_days{2028y / January / 2});
  EXPECT_EQ(f.prefs.GetInt("retent_typecount"), 3 + 365);
  EXPECT_EQ(f.prefs.GetInt("days_playedcount"), 2) << "the same day of the year a year later";
}

TEST(RetentionTest, AnOlderSaveWithOnlyTheDayOfTheYearCountsIntoTheNewYear) {
  RetentionFixture f;
  f.prefs.SetInt("retent_typecount", 10);
  f.prefs.SetInt("retent_typestamp", 364);  // 30 December 2026, no whole date stored
  f.Start(sys_days{2027y / January / 2});
  // A stamp later in the year than today means the year has turned: 365 - 364 + 2 gives 3 days,
  // added to the stored 10.
  EXPECT_EQ(f.prefs.GetInt("retent_typecount"), 13);
}

TEST(RetentionTest, TheSmallBoardKeepsItsOwnKeysAndThePayingTypeFollowsTheSegment) {
  RetentionFixture f;
  f.Start(sys_days{2027y / March / 1}, "", 3);
  EXPECT_EQ(f.properties["paying_type"], "0") << "the first start reports 0 whatever the segment";
  f.Start(sys_days{2027y / March / 1}, "", 3);
  EXPECT_EQ(f.properties["paying_type"], "3");
  // The main board started four days earlier, yet this is the first start under the mini prefix,
  // so its count and paying type are 0 despite segment 2.
  f.Start(sys_days{2027y / March / 5}, Retention::kMiniPrefix, 2);
  EXPECT_EQ(f.prefs.GetInt("mini_retent_typecount"), 0);
  EXPECT_EQ(f.prefs.GetInt("mini_paying_type"), 0);
  EXPECT_EQ(f.prefs.GetInt("retent_typecount"), 0) << "the main board's count is untouched";
}

}  // namespace
}  // namespace mk
