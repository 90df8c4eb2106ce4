#pragma once

// Shared pieces of the fuzz targets: a fixed clock (records stamp "now" when
// they are made) and a check that stops the run loudly.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/LocalClock.h"

namespace fuzz {

inline void InstallFixedClock() {
  using namespace std::chrono;
  static engine::TestLocalClock clock(
      engine::LocalClock::LocalTime{sys_days{2027y / March / 1}.time_since_epoch() + hours{10}});
  engine::LocalClock::SetCurrent(&clock);
}

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
