/*
 * Converts engine clock readings into the integers and dates the SDK uses, and turns calendar
 * dates into text and back. The functions keep no state: each clock function asks the current
 * clock afresh, so a replaced clock takes effect on the next call.
 */
#include "sdk/core/VTime.h"

#include <fmt/format.h>

#include <cstdio>

#include "platform/LocalClock.h"

namespace vantor {

std::int64_t VTime::CurrentTimeMillis() {
  // The raw tick count is returned without a cast, so the division in CurrentTimeSec relies on
  // UtcNow ticking in milliseconds.
  return engine::LocalClock::Current().UtcNow().time_since_epoch().count();
}

std::int64_t VTime::CurrentTimeSec() { return CurrentTimeMillis() / 1000; }

std::int64_t VTime::CurrentTimeNano() {
  const auto nanos = engine::LocalClock::Current().Monotonic().count();
  // Integer division drops the last two digits: 1234567 becomes 1234500.
  return nanos / 100 * 100;
}

std::string VTime::DateToString(std::chrono::year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

std::optional<std::chrono::year_month_day> VTime::StringToDate(std::string_view text) {
  int y = 0, m = 0, d = 0, consumed = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string str(text);
  if (std::sscanf(str.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &consumed) != 3) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                         std::chrono::day(static_cast<unsigned>(d))};
  // Three numbers can still name no real day: 2023-02-30 parses but is refused here.
  if (!date.ok()) return std::nullopt;
  return date;
}

// Millisecond 86399999 is still day 0 and 86400000 is day 1. Truncation goes towards zero, so -1
// also gives day 0.
std::int64_t VTime::DateSinceEpoch(std::int64_t millis) { return millis / 86'400'000; }

std::chrono::year_month_day VTime::LocalToday() {
  const auto local = engine::LocalClock::Current().Now();
  // The local reading is floored to whole days and added to day zero, which gives the time point
  // that year_month_day converts from.
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(local.time_since_epoch()) +
                                     std::chrono::sys_days{}};
}

}  // namespace vantor
