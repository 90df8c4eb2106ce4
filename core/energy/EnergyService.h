#pragma once

#include <string>

#include "core/timers/ITimer.h"
#include "platform/Singleton.h"

namespace mk {

class DataController;

// What the energy counters show at one moment.
struct EnergyStatus {
  int energy = 0;
  int cap = 0;
  bool unlimited = false;
  int unlimitedSeconds = 0;  // left while unlimited energy runs
  bool countdownShown = false;  // false at or above the cap
  int secondsToNextPoint = 0;
};

// The one place where energy regenerates and unlimited-energy time runs out.
// Every reader (the top bar, the board, the shop) asks it; none keeps its own
// stamp arithmetic. Time is the data store's: seconds since 2000-01-01 local
// time. The service object is kept across scenes and settles once a second of
// the main clock (which stops while the time scale is 0).
class EnergyService final : public engine::PersistentSingleton<EnergyService>, public ITimer {
 public:
  static constexpr int kCooldown = 120;

  // One settling at `now`: unlimited time first, then whole regeneration periods
  // up to the cap. A stamp ahead of `now` (the clock was set back) restarts at
  // `now`, so regeneration never stalls. Sends OnDataChange when points were added.
  // Returns the points added.
  static int Settle(DataController& data, double now);
  // The state at `now`, without changing anything.
  static EnergyStatus Status(DataController& data, double now);
  // The energy counter: the number, or "mm:ss" of unlimited time (minutes not capped).
  static std::string CounterText(const EnergyStatus& status);
  static std::string UnlimitedText(int seconds);
  // The countdown to the next point ("mm:ss"), empty when hidden.
  static std::string CountdownText(const EnergyStatus& status);
  // The data store's now.
  static double Now();

  // The main clock's second.
  void OnTick() override;
  void OnAddTime(int) override {}

 protected:
  void OnInstanceAwake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Subscribe();
};

}  // namespace mk
