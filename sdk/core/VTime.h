#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Time functions of the SDK. Wall time and the monotonic reading come from
// engine::LocalClock: the device's clocks in a window, the test clock headless.
class VTime {
 public:
  // Unix time of the UTC clock.
  static std::int64_t CurrentTimeMillis();
  static std::int64_t CurrentTimeSec();
  // The engine clock's monotonic reading in nanoseconds, in steps of 100 ns.
  static std::int64_t CurrentTimeNano();

  // "yyyy-MM-dd".
  static std::string DateToString(std::chrono::year_month_day date);
  static std::optional<std::chrono::year_month_day> StringToDate(std::string_view text);
  // Whole days since 1970-01-01 (millis / 86400000, truncated).
  static std::int64_t DateSinceEpoch(std::int64_t millis);

  // Today's date on the local calendar.
  static std::chrono::year_month_day LocalToday();
};

}  // namespace vantor
