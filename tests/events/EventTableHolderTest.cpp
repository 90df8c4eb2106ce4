// An event table as the holder reads it: a remote text that breaks the
// limits falls back to the built-in one, and a field outside its type's range
// reads as the fallback.

#include <gtest/gtest.h>

#include <type_traits>

#include "core/tables/TableKeys.h"
#include "events/common/EventLimits.h"
#include "events/common/EventTableHolder.h"
#include "support/LogCapture.h"

namespace mk {
namespace {

// A table the holder is given its texts for; the key only names it in the log.
constexpr TextTableKey kTestTable{"event_test"};

// A holder reads a table its key declares as text, never one with a record.
static_assert(std::is_constructible_v<EventTableHolder, decltype(TableKeys::event_pass_data)>);
static_assert(!std::is_constructible_v<EventTableHolder, decltype(TableKeys::Item_Data)>);

TEST(EventTableHolderTest, FieldsOutsideTheirRangeReadAsTheFallback) {
  EventTableHolder holder(kTestTable);
  holder.LoadFrom(R"({"level": 1e300, "time": -1e300, "round": 3000000000, "days": 7, "part": 2.9,
                      "neg": -2147483648, "text": "5", "active": 1})",
                  "{}");
  struct Case {
    const char* field;
    int expected;
  } cases[] = {{"level", -1}, {"time", -1},   {"round", -1},
               {"days", 7},   {"part", 2},    {"neg", -2147483647 - 1},
               {"text", -1},  {"missing", -1}};
  for (const auto& c : cases) EXPECT_EQ(holder.Int(c.field, -1), c.expected) << c.field;
  EXPECT_FALSE(holder.Flag("active"));
}

TEST(EventTableHolderTest, ARemoteTableThatBreaksTheLimitsGivesWayToTheBuiltInOne) {
  LogCapture log;
  EventTableHolder holder(kTestTable, EventLimits::Record);
  holder.LoadFrom(R"({"active": "yes"})", R"({"active": true, "level": 3})");
  EXPECT_TRUE(holder.Flag("active"));
  EXPECT_EQ(holder.Int("level"), 3);
  holder.LoadFrom("[[[", "not json either");
  EXPECT_TRUE(holder.Table().is_object());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "built-in table does not parse"));
}

}  // namespace
}  // namespace mk
