#include "platform/LocalClock.h"

#include <ctime>

namespace engine {
namespace {

SystemLocalClock gSystemClock;
LocalClock* gCurrent = nullptr;

}  // namespace

LocalClock& LocalClock::Current() { return gCurrent ? *gCurrent : gSystemClock; }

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

TestLocalClock::TestLocalClock(LocalTime start, std::chrono::seconds offset)
    : utc_(UtcTime{start.time_since_epoch() - offset}), offset_(offset) {}

void TestLocalClock::SetLocal(LocalTime local) { utc_ = UtcTime{local.time_since_epoch() - offset_}; }

}  // namespace engine
