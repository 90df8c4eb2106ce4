/*
 * Gives the opponents their points at a fixed interval while a round is in play. Poll pays the
 * ticks due during play, and CatchUpAtLaunch pays those missed while the game was closed. The next
 * tick's time lives in memory, while the last check-in is stored so that a later launch can
 * measure the gap.
 */
#include "events/rank/EventRankManager.h"

#include <cmath>

#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/RankEventServices.h"
#include "platform/Log.h"

namespace mk {

namespace {
using D = DataWrapperRankEvent;

double RoundEnd() { return D::RoundStartTime() + ConfigWrapperRankEvent::GetPackLifeTime(); }
double Interval() { return ConfigWrapperRankEvent::GetDeltaTime(); }
// A round is in play for the opponents: started, stored, not done and not waiting.
bool RoundInPlay() {
  return D::CurrentRound() >= 1 && !D::DualRankDone() && !D::IsWaitingForRoundStart() &&
         D::RoundStartTime() > 0;
}
}  // namespace

void EventRankManager::SetupFirstDualRankDatas() {
  D::InitializeBotData(D::kBots + 1);
  D::SetupBotNames(ConfigWrapperRankEvent::GetBotNameList());
}

void EventRankManager::CreateNewBots() { D::SetupBotNames(ConfigWrapperRankEvent::GetBotNameList()); }

void EventRankManager::CongDiem() {
  D::UpdateBotScores();
  if (onTick) onTick();
}

// Counts whole intervals from the last check-in to now or the round's end, whichever is earlier.
// With a check-in at 1000, an interval of 60 and now at 1250, four ticks are paid; the next wait
// starts from 1250.
int EventRankManager::CatchUpAtLaunch(double now) {
  if (!RoundInPlay() || Interval() <= 0) return 0;
  if (D::IsUnset(D::ER2_CHECKIN_LAST_TIME)) D::SetER2CheckinLastTime(D::RoundStartTime());
  const double last = D::ER2CheckinLastTime();
  const double end = RoundEnd();
  const double interval = Interval();
  const double span = std::min(now, end) - last;
  int ticks = 0;
  if (span >= interval) {
    ticks = static_cast<int>(std::floor(span / interval));
    for (int i = 0; i < ticks; ++i) D::UpdateBotScores();
    D::SetER2CheckinLastTime(now);
    EventProgressStore::Save();
  }
  StartTicks(now);
  return ticks;
}

void EventRankManager::StartTicks(double from) {
  ticking_ = Interval() > 0 && from < RoundEnd();
  next_ = from + Interval();
  D::SetER2CheckinFirstTime(from);
}

int EventRankManager::Poll(double now) {
  if (!ticking_ || paused_) return 0;
  const double end = RoundEnd();
  const double interval = Interval();
  int ticks = 0;
  // One call may pay several ticks, as after a pause.
  while (ticking_ && next_ <= now) {
    if (!RoundInPlay()) {
      ticking_ = false;
      break;
    }
    const double at = next_;
    D::UpdateBotScores();
    // Stores the moment the tick was due, not the moment of the call, so late frames do not shift
    // the schedule.
    D::SetER2CheckinLastTime(at);
    D::SetER2CheckinFirstTime(at);
    next_ += interval;
    ++ticks;
    // A wait that began before the round's end still ends in a tick; no wait begins at or after it.
    if (at >= end) ticking_ = false;
  }
  if (ticks > 0) {
    EventProgressStore::Save();
    if (onTick) onTick();
  }
  return ticks;
}

void EventRankManager::OnPause(double now) {
  if (D::IsUnset(D::ER2_ROUND_START_TIME)) return;
  paused_ = true;
  D::SetER2CheckinPause(now);
  EventProgressStore::Save();
}

void EventRankManager::OnResume(double now) {
  // Must come before Poll, which pays nothing while paused.
  paused_ = false;
  if (D::IsUnset(D::ER2_ROUND_START_TIME)) return;
  Poll(now);
  D::SetER2CheckinPause(0);
  EventProgressStore::Save();
}

void EventRankManager::OnApplicationPause(bool paused) {
  // A first report that is a resume is ignored, since no pause preceded it.
  if (isFirstTimeLogin_) {
    isFirstTimeLogin_ = false;
    if (!paused) return;
  }
  paused ? OnPause(EventTime::Now()) : OnResume(EventTime::Now());
}

}  // namespace mk
