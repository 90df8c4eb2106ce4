#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace mk {

// The daily reset of both one-second clocks: it runs once per change of the
// local date, on the first tick of either clock that sees the new date (so at
// or after 00:00, never at the clocks' own 23:59:59, which runs up to a second
// ahead of the device). A date earlier than the latest one seen (the clock was
// set back) runs nothing, and neither does its return to that date.
class DailyResetGate {
 public:
  using Date = std::chrono::local_days;

  // What the reset does (the daily orders and missions); one for both clocks.
  static void SetReset(std::function<void()> reset);
  // The run's clocks start: the reset waits for the day after `today`.
  static void Arm(Date today);
  // A clock's tick sees `today`: runs the reset when it is a new, later date.
  // Returns whether it ran.
  static bool Pass(Date today);
  // The local date of the current local clock.
  static Date Today();

 private:
  static std::optional<Date>& Latest();
  static std::function<void()>& Reset();
};

}  // namespace mk
