// The stored schedule is read entry by entry: one entry of the wrong shape
// is left out alone, and the schedule around it survives.

#include <gtest/gtest.h>

#include "core/notifications/LocalNotificationManager.h"
#include "platform/CommandLine.h"
#include "support/LogCapture.h"

namespace mk {
namespace {

// Each bad entry breaks in its own way: a number as title, an id too large for int, a string as
// the reschedule flag, a number as delivery time and, in the delivered list, an array as body.
// Those are ids 1, 99999999999, 4, 6 and 7, which makes the five counted in the warning below.
TEST(NotificationScheduleFileTest, AnEntryOfTheWrongShapeCostsNoOtherItsPlace) {
  const auto now = engine::ParseLocalDateTime("2027-03-01 10:00:00").value();
  LogCapture log;
  const auto schedule = LocalNotificationManager::ReadSchedule(R"({
    "scheduled": [
      {"id": 1, "title": 7, "deliveryTime": "2027-03-01 12:00:00"},
      {"id": 2, "title": "Energy is full", "deliveryTime": "2027-03-01 12:00:00", "badgeNumber": 3},
      {"id": 99999999999, "deliveryTime": "2027-03-01 12:00:00"},
      {"id": 4, "reschedule": "yes", "deliveryTime": "2027-03-01 12:00:00"},
      {"id": 5, "deliveryTime": "2027-02-28 12:00:00", "badgeNumber": null},
      {"id": 6, "deliveryTime": 20270301}
    ],
    "delivered": [{"id": 7, "deliveryTime": "2027-02-27 08:00:00", "body": ["x"]}],
    "cancelled": [8, 1.5, "9", 4294967296]
  })",
                                                               now);
  ASSERT_TRUE(schedule);
  ASSERT_EQ(schedule->scheduled.size(), 1u);
  EXPECT_EQ(schedule->scheduled[0].id, 2);
  EXPECT_EQ(schedule->scheduled[0].title, "Energy is full");
  EXPECT_EQ(schedule->scheduled[0].badgeNumber, 3);
  // Entry 5 was stored as scheduled, but its time is a day before now, so reading moves it to the
  // delivered list. Its null badge number counts as absent, not as a wrong shape.
  ASSERT_EQ(schedule->delivered.size(), 1u);
  EXPECT_EQ(schedule->delivered[0].id, 5);
  EXPECT_FALSE(schedule->delivered[0].badgeNumber);
  // Only whole numbers that fit an int stay; 4294967296 is dropped, not cut down to its low 32
  // bits. Bad cancelled ids are not part of the five in the warning.
  EXPECT_EQ(schedule->cancelled, std::vector<int>{8});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "5 stored notification(s) cannot be read"));

  // A root that is not an object, or text that is not complete JSON, gives no schedule at all.
  EXPECT_FALSE(LocalNotificationManager::ReadSchedule("[1, 2]", now));
  EXPECT_FALSE(LocalNotificationManager::ReadSchedule("{\"scheduled\": [", now));
}

}  // namespace
}  // namespace mk
