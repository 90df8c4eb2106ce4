#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vantor {

// Foreground time of this process and of the install, the process's session
// name, and one session record at every game stop.
class PlayTimeCheckService {
 public:
  static constexpr const char* kGameMode = "USER_TOTAL_TIME";
  static constexpr const char* kTotalKey = "Session_Total_USER_TOTAL_TIME";

  static std::string SessionUid();
  // Unix seconds at set-up.
  static std::int64_t SessionStartTime();
  // Whole seconds since Init or the last continue, on the monotonic clock; never negative, 0 before Init.
  static std::int64_t CurrentSessionTime();
  // The stored total plus the running stretch.
  static std::int64_t SessionsSum();

  // After the first scene: starts the stretch and subscribes to stop and continue.
  static void Init();
  // At each stop: adds the stretch to the stored total and sends its session record.
  static void SaveTotalTime();

  // Monotonic nanoseconds (tests install a fake; the default is VTime::CurrentTimeNano).
  static void SetMonotonicSource(std::function<std::int64_t()> nanos);
  // Waits for session sends still running on their threads (tests).
  static void WaitForSends();
  static void ResetForTesting();
};

// Days since the first login, active days, and one retention record per new local day.
class RetentionCheckService {
 public:
  static constexpr const char* LatestLoginDateKey = "LATEST_DATE";

  static std::int32_t Retention();
  static bool RetentionChanged();
  // After the first scene: counts a new day once and stores today's date and time.
  static void Init();

 private:
  static void Refresh();
};

}  // namespace vantor
