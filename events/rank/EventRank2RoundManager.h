#pragma once

#include <functional>
#include <map>
#include <string>

#include "events/rank/DataWrapperRankEvent.h"
#include "platform/Singleton.h"

namespace mk {

// A multicast notification; listeners are removed by the id Add returned.
template <class... Args>
class RankSignal {
 public:
  int Add(std::function<void(Args...)> f) {
    listeners_[++last_] = std::move(f);
    return last_;
  }
  void Remove(int id) { listeners_.erase(id); }
  void Raise(Args... args) {
    auto copy = listeners_;
    for (auto& [id, f] : copy)
      if (f) f(args...);
  }

 private:
  std::map<int, std::function<void(Args...)>> listeners_;
  int last_ = 0;
};

// The rank event's rounds: when an event and each round start and end, who
// wins, when a losing player may play again and when the next event begins.
// The status lives in memory only and is rebuilt from the store at launch;
// the countdown and the frame watcher run from Poll, once per frame.
class EventRank2RoundManager final : public engine::PersistentSingleton<EventRank2RoundManager> {
 public:
  int currentRound = 0;
  RoundStatus roundStatus = RoundStatus::NotStarted;
  bool isWaitingForRoundStart = false;
  bool shouldAutoOpenPanel = false;
  double roundStartTimestamp = 0;
  double eventStartTimestamp = 0;
  bool canStartNewEventAfterCooldown = false;
  bool hasEnoughTimeForNewRound = false;
  std::string cooldownRemainingTime = "N/A";
  std::string totalEventTimeRemaining = "N/A";

  static RankSignal<int>& OnShowStartRoundLayer();
  static RankSignal<int>& OnShowRewardPopup();
  static RankSignal<>& OnUpdateRanking();
  static RankSignal<>& OnRoundTimeExpired();
  // The red dot of the merge screen's button (hidden only while a round runs).
  static std::function<void(bool shown)>& OnNotification();

  void StartNewEvent();
  // The start layer's button.
  void StartRoundPressed();
  void OnStartEventConfirmed();
  void OnStartRoundConfirmed();
  void StartRoundCountdown() { countdownRunning_ = true; }
  void StopRoundCountdown() { countdownRunning_ = false; }
  bool CountdownRunning() const { return countdownRunning_; }
  void OnRoundEnd();
  void OnPlayerWin(int place);
  void OnPlayerLose();
  void StartNewRound();
  void OnEventTimeExpired();
  void StartCooldownCountdown();
  void ResetEventState();
  // Rebuilds the status from the store at launch (after the opponents' catch-up).
  void RestoreEventState();
  void UpdateNotificationStatus();

  int GetPlayerRank() const { return DataWrapperRankEvent::PlayerRank(); }
  bool IsEventTimeExpired() const;
  bool HasEnoughTimeForNewRound() const;
  bool CanStartNewEvent() const;
  double GetCountdownTimeRemaining() const;
  std::string GetFormattedRoundTimeRemaining() const;
  std::string GetFormattedEventTimeRemaining() const;
  // Whether an event is under way (a round offered, running or over); before
  // that the clocks have nothing to count down and a round's and the event's
  // whole length are what a player can be told.
  bool HasBegun() const;
  static std::string GetFormattedRoundLength();
  static std::string GetFormattedEventLength();
  // A won round's reward waits for its claim (read from the store).
  static bool HasPendingWin();

  // The merge screen's visibility rule, which also restarts the event once
  // the cooldown after the last one has passed.
  bool CanShowEventRank2();

  // The one claim of a won place: only in Won and not yet claimed. The grant
  // and the claim mark are saved together before the claim is stored, so a
  // kill at any moment pays once. False (nothing changed) when refused.
  bool ClaimReward();
  // The place whose reward waits (1 to 3), or 0.
  int PendingPlace() const;

  // The per-frame work: the opponents' ticks, the round countdown and the
  // frame watcher, at `now`.
  void Poll(double now);
  // At launch: the opponents' catch-up, then the restore.
  void Launch(double now);

 protected:
  void OnInstanceAwake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  // Both start confirmations: the event's first round keeps the opponents and
  // scores StartNewEvent made; a later round clears them and makes new ones.
  void BeginRound(bool firstOfEvent);
  void FrameWatcher(double now);
  void SetStatus(RoundStatus status);
  bool countdownRunning_ = false;
  bool launched_ = false;
};

}  // namespace mk
