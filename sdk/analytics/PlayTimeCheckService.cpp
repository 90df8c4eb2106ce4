/*
 * Measures the running foreground stretch, adds it to the install's total at each game stop, and
 * detects new local days for retention. Init starts the stretch; a stop builds and sends a session
 * record, and a continue restarts the clock. The play-time state sits in one mutex-guarded object
 * whose lock is not recursive, so methods release it before calling one another. The retention
 * part keeps its last login time in VDataPool, and its check must run before that time is
 * overwritten.
 */
#include "sdk/analytics/PlayTimeCheckService.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/LocalClock.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/LogWrapper.h"
#include "sdk/analytics/VantorLogs.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VTime.h"

namespace vantor {
namespace {

struct PlayTimeState {
  std::mutex mutex;
  std::string sessionUid = BaseVantorLog::NewGuid();
  std::int64_t sessionStartTime = VTime::CurrentTimeSec();
  // The engine clock's reading at set-up or the last continue; none before set-up.
  std::optional<std::int64_t> lastPauseNanos;
  std::optional<std::int64_t> sessionsSum;
  std::uint64_t stopSubscription = 0;
  std::uint64_t continueSubscription = 0;
  std::vector<std::thread> sends;

  // A session record still in flight at exit is waited for, never abandoned.
  ~PlayTimeState() {
    // Destroying a joinable std::thread ends the process through std::terminate, so each one is
    // joined first.
    for (auto& t : sends) {
      if (t.joinable()) t.join();
    }
  }
};

PlayTimeState& State() {
  static PlayTimeState state;
  return state;
}

void RestartStretch() {
  const std::int64_t now = VTime::CurrentTimeNano();
  std::lock_guard guard(State().mutex);
  State().lastPauseNanos = now;
  // The cached total is dropped because a stop has added to the stored one; SessionsSum reads it
  // again on its next call.
  State().sessionsSum.reset();
}

// The local calendar date of a UTC instant.
std::chrono::year_month_day LocalDateOf(engine::LocalClock::UtcTime utc) {
  // The offset in force now is applied, so with +2 h an instant of 23:30 UTC falls on the next
  // local day.
  const auto offset = engine::LocalClock::Current().UtcOffset();
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(utc + offset)};
}

}  // namespace

std::string PlayTimeCheckService::SessionUid() {
  std::lock_guard guard(State().mutex);
  return State().sessionUid;
}

std::int64_t PlayTimeCheckService::SessionStartTime() {
  std::lock_guard guard(State().mutex);
  return State().sessionStartTime;
}

std::int64_t PlayTimeCheckService::CurrentSessionTime() {
  const std::int64_t now = VTime::CurrentTimeNano();
  std::lock_guard guard(State().mutex);
  if (!State().lastPauseNanos) return 0;  // no stretch runs before set-up
  const std::int64_t elapsed = now - *State().lastPauseNanos;
  // 2.9 s count as 2. The clock is read before the lock is taken, so a continue in between can
  // make the difference negative; that gives 0.
  return elapsed > 0 ? elapsed / 1'000'000'000 : 0;
}

std::int64_t PlayTimeCheckService::SessionsSum() {
  std::optional<std::int64_t> stored;
  {
    std::lock_guard guard(State().mutex);
    stored = State().sessionsSum;
  }
  if (!stored) {
    stored = VDataPool::Instance().GetOrDefault<std::int64_t>(kTotalKey, 0);
    std::lock_guard guard(State().mutex);
    State().sessionsSum = stored;
  }
  // The stored total comes from a file: a negative or huge one must not
  // overflow the sum.
  const std::int64_t total = std::max<std::int64_t>(*stored, 0);
  const std::int64_t current = CurrentSessionTime();
  // Since current is never negative, the subtraction cannot overflow, and a sum past the maximum
  // stops there; 100 stored and 20 running give 120.
  if (total > std::numeric_limits<std::int64_t>::max() - current)
    return std::numeric_limits<std::int64_t>::max();
  return total + current;
}

void PlayTimeCheckService::Init() {
  const std::int64_t now = VTime::CurrentTimeNano();
  {
    std::lock_guard guard(State().mutex);
    State().sessionStartTime = VTime::CurrentTimeSec();
    State().lastPauseNanos = now;
    // A repeated Init drops its earlier subscriptions, or each stop would send two records.
    if (State().stopSubscription) VGameObj::OnGameStop().Remove(State().stopSubscription);
    if (State().continueSubscription) VGameObj::OnGameContinue().Remove(State().continueSubscription);
  }
  const auto stop = VGameObj::OnGameStop().Add(&PlayTimeCheckService::SaveTotalTime);
  const auto cont = VGameObj::OnGameContinue().Add(&RestartStretch);
  std::lock_guard guard(State().mutex);
  State().stopSubscription = stop;
  State().continueSubscription = cont;
}

void PlayTimeCheckService::SaveTotalTime() {
  // Building the record is what adds the stretch to the stored total, so the time is counted here
  // even if the send fails.
  auto record = std::make_shared<VSessionLog>(
      kGameMode, LogDuration(static_cast<double>(CurrentSessionTime())), std::nullopt);
  // The session record goes out at once on its own thread and is never queued or retried.
  std::thread send([record] {
    // An exception leaving a thread's function would terminate the process.
    try {
      DataWrapper(*record).Send();
      if (AnalyticConfigs::Instance()->vCoreAnalyticTesting) TestWrapper(*record).Send();
    } catch (...) {
    }
  });
  std::lock_guard guard(State().mutex);
  State().sends.push_back(std::move(send));
}

void PlayTimeCheckService::WaitForSends() {
  std::vector<std::thread> sends;
  {
    // The threads are swapped out so that the joins, which may take long, run without the lock.
    std::lock_guard guard(State().mutex);
    sends.swap(State().sends);
  }
  for (auto& t : sends) t.join();
}

void PlayTimeCheckService::ResetForTesting() {
  WaitForSends();
  std::lock_guard guard(State().mutex);
  State().sessionUid = BaseVantorLog::NewGuid();
  State().sessionStartTime = VTime::CurrentTimeSec();
  State().lastPauseNanos.reset();
  State().sessionsSum.reset();
  State().stopSubscription = 0;
  State().continueSubscription = 0;
}

std::int32_t RetentionCheckService::Retention() {
  const auto today = std::chrono::sys_days(VTime::LocalToday());
  const auto first = std::chrono::sys_days(VPlayerInfoRepo::FirstLoginDate());
  // First login on the 1st and today the 4th give 3; a clock set back before the first login gives
  // 0.
  return today > first ? static_cast<std::int32_t>((today - first).count()) : 0;
}

bool RetentionCheckService::RetentionChanged() {
  const auto today = std::chrono::sys_days(VTime::LocalToday());
  auto stored =
      VDataPool::Instance().GetOrDefault<std::optional<UtcDateTime>>(LatestLoginDateKey, std::nullopt);
  const auto last = stored ? std::chrono::sys_days(LocalDateOf(*stored))
                           : std::chrono::sys_days(VPlayerInfoRepo::FirstLoginDate());
  return today > last;
}

void RetentionCheckService::Init() {
  // Refresh compares with the previous login, so it must run before the current time is saved over
  // it.
  Refresh();
  const auto now = std::chrono::floor<std::chrono::seconds>(engine::LocalClock::Current().UtcNow());
  VDataPool::Instance().Save(LatestLoginDateKey, UtcDateTime(now));
}

void RetentionCheckService::Refresh() {
  const bool changed = RetentionChanged();
  bool newDay = false;
  VDataPool::Instance().Compute<std::optional<UtcDateTime>>(
      LatestLoginDateKey,
      [&](bool exists, const std::optional<UtcDateTime>& stored) -> std::optional<UtcDateTime> {
        // With no stored login the day counts as new, even when today is the first login date and
        // changed is therefore false.
        if (!exists) {
          newDay = true;
          const auto first =
              std::chrono::floor<std::chrono::seconds>(std::chrono::sys_time<std::chrono::milliseconds>(
                  std::chrono::milliseconds(VPlayerInfoRepo::FirstLogInMillis())));
          return UtcDateTime(first);
        }
        newDay = changed;
        return stored;
      });
  if (!newDay) return;
  VPlayerInfoRepo::SetActiveDays(VPlayerInfoRepo::ActiveDays() + 1);
  std::make_shared<WaitInit>([] { VRetentionLog(VPlayerInfoRepo::FirstLoginDate()).Send(); })->Schedule();
}

}  // namespace vantor
