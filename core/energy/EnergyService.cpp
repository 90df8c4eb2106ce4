#include "core/energy/EnergyService.h"

#include <fmt/format.h>

#include <cmath>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"

namespace mk {
namespace {

// Whole seconds between two stamps, truncated toward zero.
int Elapsed(double from, double to) {
  const double d = to - from;
  if (!std::isfinite(d)) return 0;
  if (d > 2e9) return 2'000'000'000;
  if (d < -2e9) return -2'000'000'000;
  return static_cast<int>(d);
}

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

}  // namespace

double EnergyService::Now() { return ToolHelper::ConvertToUnixTimeNow(); }

int EnergyService::Settle(DataController& data, double now) {
  if (!data.gameData) return 0;
  GameData& gd = *data.gameData;

  if (gd.unlimitedEnergyTime > 0) {
    const int used = std::max(0, Elapsed(gd.unlimitedEnergyTimeStamp, now));
    data.SetUnlimitedEnergyDuration(gd.unlimitedEnergyTime - used);
    // The whole seconds are used up; a stamp ahead of now restarts here too.
    if (gd.unlimitedEnergyTime >= 1) gd.unlimitedEnergyTimeStamp = now;
  }

  const int cap = data.EnergyCap();
  if (data.Energy() >= cap) return 0;
  int d = Elapsed(gd.EnergyTimeStamp, now);
  if (d < 0) {
    // The clock went back past the stamp: count the period from now.
    gd.EnergyTimeStamp = now;
    return 0;
  }
  if (d < kCooldown) return 0;
  const int before = data.Energy();
  data.AddEnergy(d / kCooldown, false);
  if (data.Energy() > cap) data.SetEnergy(cap);
  // Seconds beyond the whole periods are dropped: the next point is a full period away.
  gd.EnergyTimeStamp = now;
  Announce();
  return data.Energy() - before;
}

EnergyStatus EnergyService::Status(DataController& data, double now) {
  EnergyStatus s;
  if (!data.gameData) return s;
  const GameData& gd = *data.gameData;
  s.energy = data.Energy();
  s.cap = data.EnergyCap();
  s.unlimitedSeconds = std::max(0, gd.unlimitedEnergyTime - std::max(0, Elapsed(gd.unlimitedEnergyTimeStamp, now)));
  s.unlimited = s.unlimitedSeconds > 0;
  s.countdownShown = s.energy < s.cap;
  if (s.countdownShown) {
    const int d = std::max(0, Elapsed(gd.EnergyTimeStamp, now));
    s.secondsToNextPoint = std::max(0, kCooldown - d);
  }
  return s;
}

std::string EnergyService::UnlimitedText(int seconds) {
  seconds = std::max(0, seconds);
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string EnergyService::CounterText(const EnergyStatus& status) {
  return status.unlimited ? UnlimitedText(status.unlimitedSeconds) : std::to_string(status.energy);
}

std::string EnergyService::CountdownText(const EnergyStatus& status) {
  return status.countdownShown ? ToolHelper::GetTextTime(status.secondsToNextPoint, true) : std::string();
}

void EnergyService::OnTick() {
  auto* data = DataController::Existing();
  if (data && data->gameData) Settle(*data, Now());
}

void EnergyService::OnInstanceAwake() {}

void EnergyService::Start() {
  if (IsDuplicate()) return;
  StartCoroutine(Subscribe());
}

engine::Routine EnergyService::Subscribe() {
  // The main clock registers in its own Start, which may come after this one.
  co_await engine::WaitUntil{[] { return GlobalTimer::Instance() != nullptr; }};
  GlobalTimer::Instance()->SubcribeImmortalTimer(this);
}

void EnergyService::OnDestroy() {
  if (auto* clock = GlobalTimer::Instance()) clock->UnSubcribeImmortalTimer(this);
}

}  // namespace mk
