/*
 * Holds the latest date seen and the reset callback in function-local statics, so every clock
 * shares one state. Pass compares a tick's date with that state and runs the callback at most once
 * per later date.
 */
#include "core/timers/DailyResetGate.h"

#include "platform/LocalClock.h"

namespace mk {

std::optional<DailyResetGate::Date>& DailyResetGate::Latest() {
  static std::optional<Date> latest;
  return latest;
}

std::function<void()>& DailyResetGate::Reset() {
  static std::function<void()> reset;
  return reset;
}

void DailyResetGate::SetReset(std::function<void()> reset) { Reset() = std::move(reset); }

void DailyResetGate::Arm(Date today) { Latest() = today; }

bool DailyResetGate::Pass(Date today) {
  auto& latest = Latest();
  if (latest && today <= *latest) return false;
  const bool firstSight = !latest;
  // Stored before the callback runs, so a nested Pass for the same date returns false.
  latest = today;
  if (firstSight) return false;  // a clock that ticks before any start armed the gate
  if (Reset()) Reset()();
  return true;
}

DailyResetGate::Date DailyResetGate::Today() {
  return std::chrono::floor<std::chrono::days>(engine::LocalClock::Current().Now());
}

}  // namespace mk
