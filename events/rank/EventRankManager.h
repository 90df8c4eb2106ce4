#pragma once

#include <functional>

#include "platform/Singleton.h"

namespace mk {

// The opponents' engine: the roster, the tick schedule and the catch-up for
// time the game was closed or in the background. Scores live in the store;
// the engine only keeps when the next tick is due.
class EventRankManager final : public engine::PersistentSingleton<EventRankManager> {
 public:
  bool isTestMode = false;
  // Runs after every tick (the merge screen's button refreshes its place).
  std::function<void()> onTick;

  // A fresh roster for a new event: every record and the player's score cleared, new names.
  void SetupFirstDualRankDatas();
  // A new roster for a later round (scores were reset by the round's start).
  void CreateNewBots();
  void CongDiem();

  // At launch, for a round in progress: the ticks that fell between the last
  // settled moment and min(now, the round's end), then the schedule restarts a
  // full interval after `now`.
  int CatchUpAtLaunch(double now);
  // The schedule of the current round: the next tick one interval after `from`.
  void StartTicks(double from);
  void StopTicks() { ticking_ = false; }
  bool Ticking() const { return ticking_; }
  double NextTickAt() const { return next_; }
  // Applies every tick due by `now` whose wait began before the round's end
  // (so the tick that falls on or just past the end still counts); the
  // schedule ends with it. Returns the ticks applied.
  int Poll(double now);

  // The app going to the background and back: the pause moment is kept, and
  // on return the ticks the round owed while away are applied by Poll.
  void OnPause(double now);
  void OnResume(double now);
  bool Paused() const { return paused_; }

  // The first pause report after the engine is created is the platform's own.
  void OnApplicationPause(bool paused) override;

 private:
  bool ticking_ = false;
  bool paused_ = false;
  bool isFirstTimeLogin_ = true;
  double next_ = 0;
};

}  // namespace mk
