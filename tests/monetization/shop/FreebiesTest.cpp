/*
 * Checks when stored shop offers must be drawn again: when fewer than six are stored, when the
 * calendar day has changed, or when noon has passed since a morning draw.
 */
#include <gtest/gtest.h>

#include "core/util/ToolHelper.h"
#include "monetization/shop/Freebies.h"

namespace mk {
namespace {

double At(int day, int hour, int minute = 0) {
  using namespace std::chrono;
  return ToolHelper::ConvertToUnixTime(engine::LocalClock::LocalTime{
      local_days{2027y / March / day}.time_since_epoch() + hours{hour} + minutes{minute}});
}

TEST(FreebiesTest, OffersAreDrawnAgainAfterNoonAndOnTheNextDay) {
  // Adding 31 days to 1 March at 13:00 reaches 1 April, so the day number is the same. A
  // comparison of day numbers alone would miss that redraw.
  struct Case {
    const char* name;
    int stored;
    double drawn, now;
    bool due;
  } cases[] = {
      {"a morning draw seen before noon stays", 6, At(1, 9), At(1, 11, 59), false},
      {"a morning draw seen at noon is redrawn", 6, At(1, 9), At(1, 12), true},
      {"an afternoon draw stays until midnight", 6, At(1, 13), At(1, 23, 59), false},
      {"the next day redraws", 6, At(1, 13), At(2, 0, 1), true},
      {"the same day a month later is another day", 6, At(1, 13), At(1, 13) + 31 * 86400.0, true},
      {"fewer than six stored offers", 5, At(1, 13), At(1, 14), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ItemFreebiesController::DrawDue(c.stored, c.drawn, c.now), c.due) << c.name;
  }
}

}  // namespace
}  // namespace mk
