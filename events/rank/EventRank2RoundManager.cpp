/*
 * Drives the rank event as a state machine: a round is offered, the start button begins it, the
 * clock ends it, and the player's place either wins the event or leads to another offer while time
 * allows. Launch rebuilds the state from the store once, then Poll advances it frame by frame.
 * Round number, waiting flag and timestamps exist both as members and in the store, so a
 * transition has to update the two together. A claim or an expiry stores the end moment, from
 * which the cooldown before the next event is measured.
 */
#include "events/rank/EventRank2RoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/config/FirebaseServiceController.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/rank/EventRankManager.h"
#include "events/rank/RankEventServices.h"
#include "platform/Log.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

using D = DataWrapperRankEvent;
using S = EventProgressStore;

int RoundDuration() { return ConfigWrapperRankEvent::GetPackLifeTime(); }
int TotalDuration() { return ConfigWrapperRankEvent::GetTotalEventTime(); }

// The mark kept in the save beside a claimed grant, so the grant and its
// claim are one write.
std::string ClaimMark(double eventStart) {
  // Keyed by the event's start in whole seconds, so a mark left by an earlier event does not match
  // this one; a start of 1700.9 gives "EventRank2Claim_1700".
  return fmt::format("EventRank2Claim_{}", static_cast<long long>(eventStart));
}
constexpr std::string_view kClaimMarkPrefix = "EventRank2Claim_";

// Answers false while the save is not loaded, which leaves the claim pending.
bool SaveHoldsClaim(double eventStart) {
  auto* data = DataController::Existing();
  return data && data->gameData && data->IsDoneTutorial(ClaimMark(eventStart));
}

long long Whole(double v) { return static_cast<long long>(std::trunc(v)); }

}  // namespace

// Held in a function-local static, so listeners can register before the manager object exists and
// stay registered independently of it.
RankSignal<int>& EventRank2RoundManager::OnShowStartRoundLayer() {
  static RankSignal<int> s;
  return s;
}
RankSignal<int>& EventRank2RoundManager::OnShowRewardPopup() {
  static RankSignal<int> s;
  return s;
}
RankSignal<>& EventRank2RoundManager::OnUpdateRanking() {
  static RankSignal<> s;
  return s;
}
RankSignal<>& EventRank2RoundManager::OnRoundTimeExpired() {
  static RankSignal<> s;
  return s;
}
// One slot rather than a signal: assigning a new callback replaces the previous one, and an empty
// slot is skipped.
std::function<void(bool)>& EventRank2RoundManager::OnNotification() {
  static std::function<void(bool)> f;
  return f;
}

void EventRank2RoundManager::OnInstanceAwake() {}

// Status changes in this code go through here, so that the red dot follows the status without each
// caller having to refresh it.
void EventRank2RoundManager::SetStatus(RoundStatus status) {
  roundStatus = status;
  UpdateNotificationStatus();
}

void EventRank2RoundManager::UpdateNotificationStatus() {
  if (auto& f = OnNotification()) f(roundStatus != RoundStatus::InProgress);
}

// Touches memory only; the store keeps its old values until the caller writes them. It leaves
// round 1 on offer.
void EventRank2RoundManager::ResetEventState() {
  isWaitingForRoundStart = true;
  currentRound = 1;
  SetStatus(RoundStatus::NotStarted);
  roundStartTimestamp = 0;
  eventStartTimestamp = 0;
  StopRoundCountdown();
}

// Offers round 1 without running it: the clock and the opponents' ticks wait for the start button.
// The reset comes first because it zeroes the timestamps set just below it. The done and claimed
// flags are left to the caller, CanShowEventRank2.
void EventRank2RoundManager::StartNewEvent() {
  ResetEventState();
  const double now = EventTime::Now();
  roundStartTimestamp = eventStartTimestamp = now;
  D::SetCurrentRound(1);
  D::SetIsWaitingForRoundStart(true);
  D::SetEventStartTime(now);
  D::SetRoundStartTime(now);
  D::SetEventEndTime(0);
  D::SetER2CheckinLastTime(now);
  D::SetER2CheckinFirstTime(now);
  D::SetER2CheckinPause(0);
  S::Save();
  if (auto* bots = EventRankManager::instance()) {
    bots->StopTicks();
    bots->SetupFirstDualRankDatas();
    S::Save();
  } else {
    engine::Log::Error("[EventRank2RoundManager] EventRankManager.Instance is null!");
  }
}

void EventRank2RoundManager::StartRoundPressed() {
  // A win closes the event, so no further round may begin while its status stands.
  if (roundStatus == RoundStatus::Won) {
    engine::Log::Info("[EventRank2Panel] Already Won! Cannot start new round!");
    return;
  }
  if (D::CurrentRound() == 1 && roundStatus == RoundStatus::NotStarted) {
    OnStartEventConfirmed();
  } else {
    OnStartRoundConfirmed();
  }
}

void EventRank2RoundManager::OnStartEventConfirmed() { BeginRound(true); }

void EventRank2RoundManager::OnStartRoundConfirmed() { BeginRound(false); }

void EventRank2RoundManager::BeginRound(bool firstOfEvent) {
  if (roundStatus == RoundStatus::Won) {
    engine::Log::Error("[EventRank2] {}: Already Won! Cannot start new {}!",
                       firstOfEvent ? "OnStartEventConfirmed" : "OnStartRoundConfirmed",
                       firstOfEvent ? "event" : "round");
    return;
  }
  // Makes a repeated press harmless: the first one clears the flag below, and the second stops
  // here.
  if (!isWaitingForRoundStart) return;
  // A round that could not finish before the event ends is never started.
  if (!HasEnoughTimeForNewRound()) {
    OnEventTimeExpired();
    return;
  }
  isWaitingForRoundStart = false;
  D::SetIsWaitingForRoundStart(false);
  SetStatus(RoundStatus::InProgress);
  if (firstOfEvent) {
    shouldAutoOpenPanel = false;
  } else {
    // A later round starts from nothing against a fresh set of opponents;
    // the cleared scores are stored before the opponents are made.
    D::SetDualRankDone(false);
    D::SetPlayerScore(0);
    for (int i = 0; i < D::kBots; ++i) D::SetBotDualRankScore(i, 0);
    S::Save();
    if (auto* bots = EventRankManager::instance()) bots->CreateNewBots();
    D::SetCurrentRound(currentRound);
  }
  const double now = EventTime::Now();
  roundStartTimestamp = now;
  D::SetRoundStartTime(now);
  D::SetER2CheckinLastTime(now);
  // StartNewEvent already set the first check-in of the event's first round.
  if (!firstOfEvent) D::SetER2CheckinFirstTime(now);
  D::SetER2CheckinPause(0);
  // The wait before the first press is not charged to the event. Offered at 1000 and started at
  // 1600 with a total of 7200, it ends at 8800 instead of 8200.
  if (firstOfEvent && currentRound == 1) {
    // The first round opens the event's time.
    eventStartTimestamp = now;
    D::SetEventStartTime(now);
  }
  S::Save();
  StartRoundCountdown();
  // StartTicks compares against the round end derived from the stored round start, so it must run
  // after SetRoundStartTime; before that it would measure against the previous round.
  if (auto* bots = EventRankManager::instance()) bots->StartTicks(now);
  OnUpdateRanking().Raise();
}

// Settles a finished round by the stored scores: places 1 to 3 win, others lose. A round already
// won or an event already closed is left as it is, so a second report cannot pay or advance twice.
void EventRank2RoundManager::OnRoundEnd() {
  if (roundStatus == RoundStatus::Won || D::DualRankDone()) return;
  SetStatus(RoundStatus::Ended);
  const int place = GetPlayerRank();
  if (place >= 1 && place <= 3) {
    OnPlayerWin(place);
  } else {
    OnPlayerLose();
  }
}

// Marks the event done but leaves its end moment unwritten; that combination is what HasPendingWin
// recognises. The save comes before the popup signal, so the win is already stored when listeners
// react.
void EventRank2RoundManager::OnPlayerWin(int place) {
  SetStatus(RoundStatus::Won);
  D::SetDualRankDone(true);
  EventRank2TicketSystem::ClearAllTicketsOnBoard();
  StopRoundCountdown();
  if (auto* bots = EventRankManager::instance()) bots->StopTicks();
  S::Save();
  OnShowRewardPopup().Raise(place);
}

// Either closes the event or offers the next round. With 1800-second rounds and 1500 seconds of
// event left, the event expires here; with 1800 or more left, the round number goes up and the
// offer is saved, so it survives a restart.
void EventRank2RoundManager::OnPlayerLose() {
  SetStatus(RoundStatus::Lost);
  StopRoundCountdown();
  if (IsEventTimeExpired() || !HasEnoughTimeForNewRound()) {
    OnEventTimeExpired();
    return;
  }
  isWaitingForRoundStart = true;
  currentRound += 1;
  D::SetIsWaitingForRoundStart(true);
  D::SetCurrentRound(currentRound);
  S::Save();
  StartNewRound();
}

// Only announces the offer; the round itself begins in BeginRound when the button is pressed.
void EventRank2RoundManager::StartNewRound() {
  isWaitingForRoundStart = true;
  OnShowStartRoundLayer().Raise(currentRound);
}

void EventRank2RoundManager::OnEventTimeExpired() {
  // Once expired, a second report changes nothing (the end moment stays).
  if (roundStatus == RoundStatus::EventExpired && D::DualRankDone()) return;
  SetStatus(RoundStatus::EventExpired);
  StopRoundCountdown();
  if (auto* bots = EventRankManager::instance()) bots->StopTicks();
  D::SetDualRankDone(true);
  // A round still on offer was not played, so the stored round drops to 0 and the next launch
  // restores NotStarted. A round cut off while running keeps its number and is restored as
  // EventExpired.
  if (isWaitingForRoundStart) {
    currentRound = 0;
    isWaitingForRoundStart = false;
    D::SetCurrentRound(0);
    D::SetIsWaitingForRoundStart(false);
  }
  D::SetEventEndTime(EventTime::Now());
  S::Save();
}

// No timer is started: the cooldown is worked out from this stored moment, so it also passes while
// the game is closed.
void EventRank2RoundManager::StartCooldownCountdown() {
  D::SetEventEndTime(EventTime::Now());
  S::Save();
}

bool EventRank2RoundManager::IsEventTimeExpired() const {
  return EventTime::Now() >= eventStartTimestamp + TotalDuration();
}
// An exact fit is enough. With an event from 0 to 7200 and rounds of 1800, a round may start at
// 5400 but not at 5401.
bool EventRank2RoundManager::HasEnoughTimeForNewRound() const {
  return eventStartTimestamp + TotalDuration() - EventTime::Now() >= RoundDuration();
}
// An event without a stored end has no cooldown to wait for. Otherwise an end at 1000 with a
// cooldown of 600 allows the next event from 1600 on.
bool EventRank2RoundManager::CanStartNewEvent() const {
  if (D::IsUnset(D::ER2_EVENT_END_TIME)) return true;
  return EventTime::Now() >= D::EventEndTime() + ConfigWrapperRankEvent::GetCountdownTime();
}
double EventRank2RoundManager::GetCountdownTimeRemaining() const {
  if (D::IsUnset(D::ER2_EVENT_END_TIME)) return 0;
  return std::max(0.0, D::EventEndTime() + ConfigWrapperRankEvent::GetCountdownTime() - EventTime::Now());
}

namespace {

// Fractions are cut, not rounded: 125.8 seconds shows as "02:05".
std::string RoundClock(double seconds) {
  const long long s = Whole(seconds);
  return fmt::format("{:02d}:{:02d}", s / 60 % 60, s % 60);
}

// Hours are not wrapped into days: 93784 seconds shows as "26h03m".
std::string EventClock(double seconds) {
  const long long s = Whole(seconds);
  return fmt::format("{:02d}h{:02d}m", s / 3600, s / 60 % 60);
}

}  // namespace

// The order of the checks matters: a closed event wins over everything, and an offered round must
// be recognised before its start time is used, since that still belongs to an earlier moment. In
// the last second of a running round the clock shows "00:00", and the time-up text follows at
// zero.
std::string EventRank2RoundManager::GetFormattedRoundTimeRemaining() const {
  const std::string up = popup::Tr("text_sprinkle_timeup", "Time's up");
  if (roundStatus == RoundStatus::Won || roundStatus == RoundStatus::EventExpired) return up;
  // A round offered and not yet started has all of its time ahead of it.
  if (isWaitingForRoundStart) return RoundClock(RoundDuration());
  if (roundStatus == RoundStatus::NotStarted) return up;
  const double r = roundStartTimestamp + RoundDuration() - EventTime::Now();
  if (r <= 0) return up;
  return RoundClock(r);
}

std::string EventRank2RoundManager::GetFormattedEventTimeRemaining() const {
  const double r = eventStartTimestamp + TotalDuration() - EventTime::Now();
  if (r <= 0) return "00h00m";
  return EventClock(r);
}

bool EventRank2RoundManager::HasBegun() const {
  return roundStatus != RoundStatus::NotStarted || isWaitingForRoundStart;
}
std::string EventRank2RoundManager::GetFormattedRoundLength() { return RoundClock(RoundDuration()); }
std::string EventRank2RoundManager::GetFormattedEventLength() { return EventClock(TotalDuration()); }

// A win and an expiry both set the done flag; the missing end moment tells them apart. Reading
// only the store lets this work before RestoreEventState has run.
bool EventRank2RoundManager::HasPendingWin() {
  return D::CurrentRound() > 0 && D::DualRankDone() && !D::RewardRankClaimed() &&
         D::IsUnset(D::ER2_EVENT_END_TIME);
}

// Sorts the stored event into a status, from the most settled case to the least: no event, done,
// out of time, on offer, round over, still running. It relies on CatchUpAtLaunch having already
// added the opponents' missed points, because a finished round is placed here.
void EventRank2RoundManager::RestoreEventState() {
  currentRound = D::CurrentRound();
  if (currentRound <= 0) {
    SetStatus(RoundStatus::NotStarted);
    isWaitingForRoundStart = false;
    return;
  }
  isWaitingForRoundStart = D::IsWaitingForRoundStart();
  if (D::IsUnset(D::ER2_EVENT_START_TIME) || D::IsUnset(D::ER2_ROUND_START_TIME)) {
    engine::Log::Error("[EventRank2RoundManager] Invalid timestamps! Cannot restore event.");
    return;
  }
  eventStartTimestamp = D::EventStartTime();
  roundStartTimestamp = D::RoundStartTime();
  if (D::DualRankDone()) {
    // A claim cut short after its grant was saved is finished here.
    if (!D::RewardRankClaimed() && SaveHoldsClaim(eventStartTimestamp)) {
      D::SetRewardRankClaimed(true);
      // Written only when missing, so a cooldown that is already counting is not started over.
      if (D::IsUnset(D::ER2_EVENT_END_TIME)) D::SetEventEndTime(EventTime::Now());
      S::Save();
    }
    // An ended event wrote its end moment; a win leaves it unset until the claim.
    SetStatus(HasPendingWin() ? RoundStatus::Won : RoundStatus::EventExpired);
    return;
  }
  // For example, a round running from 5000 to 6800 in an event ending at 7200 still counts when
  // the game is reopened at 9000.
  const double roundEnd = roundStartTimestamp + RoundDuration();
  const bool roundOver = !isWaitingForRoundStart && roundEnd - EventTime::Now() <= 0;
  // A round that finished within the event keeps its place even when the
  // event's time ran out afterwards while the game was closed.
  if (IsEventTimeExpired() && !(roundOver && roundEnd <= eventStartTimestamp + TotalDuration())) {
    OnEventTimeExpired();
    return;
  }
  // An offered round comes back as Lost with the waiting flag set; the flag is what lets
  // BeginRound accept the press.
  if (isWaitingForRoundStart) {
    SetStatus(RoundStatus::Lost);
    return;
  }
  if (roundOver) {
    // A place below third takes the normal end path, which offers another round or closes the
    // event. OnRoundEnd changes the status again at once, so InProgress is only a passing step.
    if (GetPlayerRank() > 3) {
      SetStatus(RoundStatus::InProgress);
      OnRoundEnd();
    } else {
      // No popup signal is raised here; the win stays readable through HasPendingWin and
      // PendingPlace.
      SetStatus(RoundStatus::Won);
      D::SetDualRankDone(true);
      S::Save();
    }
    return;
  }
  // The opponents' ticks were already started by the catch-up, so only the countdown is missing.
  SetStatus(RoundStatus::InProgress);
  StartRoundCountdown();
}

// More than a query: once the cooldown is over, calling it resets the store and starts the next
// event. A save that is not loaded counts as level 0.
bool EventRank2RoundManager::CanShowEventRank2() {
  auto* data = DataController::Existing();
  const int level = data && data->gameData ? data->gameData->Level : 0;
  if (level < ConfigWrapperRankEvent::GetLevelOpenEvent() || !ConfigWrapperRankEvent::IsConfigValid())
    return false;
  // A pending win is read from the store, so it is never restarted away.
  if (HasPendingWin()) return true;
  if (D::DualRankDone() && CanStartNewEvent()) {
    StartNewEvent();
    // Until these flags are cleared the new event would still read as finished, and BeginRound
    // does not clear the done flag for the first round.
    D::SetDualRankDone(false);
    D::SetRewardRankClaimed(false);
    S::Save();
    shouldAutoOpenPanel = true;
    return true;
  }
  // Shown while a round is offered or running; hidden during the cooldown.
  return !D::DualRankDone() && D::CurrentRound() > 0;
}

int EventRank2RoundManager::PendingPlace() const {
  if (roundStatus != RoundStatus::Won || D::RewardRankClaimed()) return 0;
  const int place = GetPlayerRank();
  return place >= 1 && place <= 3 ? place : 0;
}

// Pays a won place once. Refusals come before the first change, so a missing reward row or save
// leaves the win pending.
bool EventRank2RoundManager::ClaimReward() {
  const int place = PendingPlace();
  if (place == 0) return false;
  // Places count from 1 and reward rows from 0, so first place reads row 0.
  const auto* row = ConfigWrapperItemEventRank::GetItemEventRankReward(place - 1);
  auto* data = DataController::Existing();
  if (!row || !data || !data->gameData) {
    engine::Log::Error("[EventRank2RewardDisplay] No reward data for rank {}!", place);
    return false;
  }
  std::vector<RewardEntry> entries;
  for (const auto& kv : row->Rewards) entries.emplace_back(kv.Key, kv.GetValueToInt());
  RewardGrantOptions options;
  // The helper is told not to save, because the reward and its claim mark must reach the disk in
  // the single SaveData call below.
  options.Save = RewardGrantOptions::SaveMode::None;
  options.SaveAfterUnlimitedEnergy = false;
  options.RefreshQueue = RewardGrantOptions::Refresh::AtOnce;
  RewardGrantHelper::GrantRewards(entries, options);
  auto& marks = data->gameData->Tutorials;
  // Marks of earlier events are dropped first, so the list does not grow with each claim.
  marks.erase(std::remove_if(marks.begin(), marks.end(),
                             [](const std::string& m) { return m.starts_with(kClaimMarkPrefix); }),
              marks.end());
  data->AddDoneTutorial(ClaimMark(eventStartTimestamp));
  // The turning point for an interrupted claim: before this write neither reward nor mark is saved
  // and the win is still pending; after it, RestoreEventState finds the mark and completes the
  // claim without paying again.
  data->SaveData(false);
  D::SetRewardRankClaimed(true);
  // Its save also stores the claimed flag set just above, so the claim and the start of the
  // cooldown are written together.
  StartCooldownCountdown();
  FirebaseServiceController::Instance()->LogEventRankClaimReward(1);
  return true;
}

// Refreshes the texts and flags held as members, and also closes an event whose time has run out,
// including one with no countdown running.
void EventRank2RoundManager::FrameWatcher(double now) {
  canStartNewEventAfterCooldown = CanStartNewEvent();
  const double cool = GetCountdownTimeRemaining();
  const long long c = Whole(cool);
  cooldownRemainingTime =
      cool <= 0 ? "Ready" : fmt::format("{:02d}h{:02d}m{:02d}s", c / 3600, c / 60 % 60, c % 60);
  if (roundStatus == RoundStatus::Won || roundStatus == RoundStatus::EventExpired) {
    totalEventTimeRemaining = "Event Ended";
    hasEnoughTimeForNewRound = false;
    return;
  }
  if (eventStartTimestamp <= 0) {
    totalEventTimeRemaining = "Not Started";
    hasEnoughTimeForNewRound = false;
    return;
  }
  const double left = eventStartTimestamp + TotalDuration() - now;
  if (left > 0) {
    const long long s = Whole(left);
    totalEventTimeRemaining = fmt::format("{:02d}h{:02d}m{:02d}s", s / 3600, s / 60 % 60, s % 60);
    hasEnoughTimeForNewRound = HasEnoughTimeForNewRound();
    // A waiting round that could no longer finish ends the event.
    if (isWaitingForRoundStart && !hasEnoughTimeForNewRound && !D::DualRankDone() && currentRound > 0)
      OnEventTimeExpired();
    return;
  }
  totalEventTimeRemaining = "Expired";
  hasEnoughTimeForNewRound = false;
  // Runs once per expiry: OnEventTimeExpired changes the status, so the next frame returns at the
  // closed-event check above.
  if (!D::DualRankDone() && currentRound > 0) OnEventTimeExpired();
}

// The opponents move first, so a tick due by the round's end counts before the player's place is
// read. The watcher comes last and sees the status as just settled.
void EventRank2RoundManager::Poll(double now) {
  auto* bots = EventRankManager::instance();
  if (roundStatus == RoundStatus::InProgress && bots) bots->Poll(now);
  if (countdownRunning_ && roundStatus == RoundStatus::InProgress) {
    const double roundEnd = roundStartTimestamp + RoundDuration();
    const double eventEnd = eventStartTimestamp + TotalDuration();
    // A round that ends within the event is settled by its place; one cut
    // short by the event's end gives no place.
    if (now >= roundEnd && roundEnd <= eventEnd) {
      // Cleared before the listeners run, so the same round end is not picked up again from within
      // them.
      countdownRunning_ = false;
      OnRoundTimeExpired().Raise();
      OnRoundEnd();
    } else if (now >= eventEnd) {
      OnEventTimeExpired();
    }
  }
  FrameWatcher(now);
}

// The catch-up must precede the restore: the restore may settle a finished round, and without the
// missed ticks the player would be placed against outdated scores.
void EventRank2RoundManager::Launch(double now) {
  launched_ = true;
  if (auto* bots = EventRankManager::instance()) {
    bots->CatchUpAtLaunch(now);
  } else {
    engine::Log::Error("[EventRank2RoundManager] EventRankManager.Instance is NULL! Cannot load scores!");
  }
  RestoreEventState();
}

void EventRank2RoundManager::Start() {}

void EventRank2RoundManager::Update() {
  if (IsDuplicate()) return;
  if (!launched_) {
    // The restore needs the tables and the save, which the start-up loads after this object wakes.
    auto* data = DataController::Existing();
    // Frames are skipped until both are loaded; polling earlier would run on an unrestored state.
    if (!ConfigWrapperRankEvent::Table().IsLoaded() || !data || !data->gameData) return;
    Launch(EventTime::Now());
  }
  Poll(EventTime::Now());
}

void EventRank2RoundManager::OnApplicationPause(bool paused) {
  // The opponents' engine sees the same report first (same object); a round
  // that ended while the app was away is settled on the next Poll.
  if (!paused && roundStatus == RoundStatus::InProgress) StartRoundCountdown();
}

}  // namespace mk
