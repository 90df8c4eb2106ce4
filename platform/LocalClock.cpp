/*
 * Supplies UTC time, the zone offset and a steady reading from the operating system, and keeps the
 * process-wide pointer that selects the clock callers get. The pointer is atomic but owns nothing,
 * so an installed clock must outlive its use.
 */
#include "platform/LocalClock.h"

#include <ctime>

namespace engine {
namespace {

SystemLocalClock gSystemClock;
std::atomic<LocalClock*> gCurrent{nullptr};

}  // namespace

LocalClock& LocalClock::Current() {
  LocalClock* clock = gCurrent.load();
  return clock ? *clock : gSystemClock;
}

void LocalClock::SetCurrent(LocalClock* clock) { gCurrent = clock; }

LocalClock::UtcTime SystemLocalClock::UtcNow() const {
  return std::chrono::time_point_cast<Milliseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemLocalClock::UtcOffset() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::seconds{local.tm_gmtoff};
}

std::chrono::nanoseconds SystemLocalClock::Monotonic() const {
  return std::chrono::steady_clock::now().time_since_epoch();
}

// UTC is stored as local time minus the offset: 12:00 with 3600 s becomes 11:00.
TestLocalClock::TestLocalClock(LocalTime start, std::chrono::seconds offset)
    : utcMillis_((start.time_since_epoch() - offset).count()), offsetSeconds_(offset.count()) {}

void TestLocalClock::SetLocal(LocalTime local) {
  utcMillis_.store((local.time_since_epoch() - UtcOffset()).count());
}

}  // namespace engine
