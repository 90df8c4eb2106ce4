// The data store's currencies, level and energy, with the energy regained
// while the game was closed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/data/IntroductionIds.h"
#include "core/messaging/MessageManager.h"
#include "core/services/LiveEventService.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/store/PreferenceKeys.h"
#include "core/util/ToolHelper.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
double Now() { return ToolHelper::ConvertToUnixTimeNow(); }

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

template <class List, class Pred>
auto FindIn(List& list, Pred pred) -> decltype(&*list.begin()) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

// --- currencies, level, energy ---------------------------------------------------------

Collectible& DataController::GetCollectibleById(int id) {
  EnsureGameData();
  auto& list = gameData->collectibles;
  if (auto* found = FindIn(list, [id](const Collectible& c) { return c.id == id; })) return *found;
  list.emplace_back(id, 0);
  return list.back();
}

int DataController::Gold() { return GetCollectibleById(COIN_ID).amount; }
void DataController::SetGold(int value) { GetCollectibleById(COIN_ID).amount = value; }
int DataController::Gem() { return GetCollectibleById(GEM_ID).amount; }
void DataController::SetGem(int value) { GetCollectibleById(GEM_ID).amount = value; }
int DataController::EXP() { return GetCollectibleById(EXP_ID).amount; }
void DataController::SetEXP(int value) { GetCollectibleById(EXP_ID).amount = value; }
int DataController::Energy() { return GetCollectibleById(ENERGY_ID).amount; }

bool DataController::PassPerkOwned() {
  auto& events = Service<LiveEventService>::Get();
  const bool orderPassPerk = events.TaskPassPackBought() && events.CanDisPlayPackAfterOpen() &&
                             IsDoneTutorial(IntroductionIds::ShowEventPass) && events.TaskPassVipClaimed(0);
  const bool mergePassPerk = events.IsBuyPackSuper() && events.CanDisplayEventPass() &&
                             IsDoneTutorial(IntroductionIds::ShowEventPass2);
  return orderPassPerk || mergePassPerk;
}

int DataController::EnergyCap() { return PassPerkOwned() ? ENERGY_MAX_EVENT_PASS : ENERGY_MAX; }

void DataController::SetEnergy(int value) {
  const int cap = EnergyCap();
  auto& energy = GetCollectibleById(ENERGY_ID);
  // Regeneration counts from the moment energy leaves the full mark, also when
  // rewards had lifted it above the cap.
  if (value < cap && energy.amount >= cap) gameData->EnergyTimeStamp = Now();
  energy.amount = value;
}

void DataController::AddEnergy(int value, bool UpdateUI) {
  if (value < 0 && IsUnlimitedEnergy()) value = 0;
  SetEnergy(Energy() + value);
  if (UpdateUI) Announce();
  if (value < 0) Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(3, 1);
}

int DataController::CalculateTimePassUnlimitedEnergy() {
  EnsureGameData();
  const double elapsed = Now() - gameData->unlimitedEnergyTimeStamp;
  // A stored stamp far in the past (or no number at all) must not overflow the count.
  if (!(elapsed > 0)) return 0;
  return elapsed >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(elapsed);
}

bool DataController::IsUnlimitedEnergy() {
  EnsureGameData();
  return std::int64_t{gameData->unlimitedEnergyTime} - CalculateTimePassUnlimitedEnergy() > 0;
}

void DataController::AddUnlimitedEnergy(int minutes) {
  EnsureGameData();
  // Settle the time already used, restart the stamp, then add the new minutes.
  if (gameData->unlimitedEnergyTime > 0) {
    gameData->unlimitedEnergyTime = static_cast<int>(std::max<std::int64_t>(
        0, std::int64_t{gameData->unlimitedEnergyTime} - CalculateTimePassUnlimitedEnergy()));
  }
  gameData->unlimitedEnergyTimeStamp = Now();
  // The stored duration comes from the save: the sum saturates rather than overflows.
  const std::int64_t total = std::int64_t{gameData->unlimitedEnergyTime} + std::int64_t{minutes} * 60;
  gameData->unlimitedEnergyTime = static_cast<int>(
      std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int DataController::UnlimitedEnergyDuration() {
  EnsureGameData();
  return gameData->unlimitedEnergyTime;
}
void DataController::SetUnlimitedEnergyDuration(int value) {
  EnsureGameData();
  gameData->unlimitedEnergyTime = std::max(value, 0);
}
double DataController::UnlimitedEnergyTimeStamp() {
  EnsureGameData();
  return gameData->unlimitedEnergyTimeStamp;
}
void DataController::SetUnlimitedEnergyTimeStamp(double value) {
  EnsureGameData();
  gameData->unlimitedEnergyTimeStamp = value;
}

int DataController::Level() {
  EnsureGameData();
  return gameData->Level;
}

void DataController::SetLevel(int value) {
  EnsureGameData();
  gameData->Level = value;
  Service<DailyOrdersService>::Get().CheckNewDailyUnlock(value);
  if (Prefs().GetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, 1) < value) {
    Prefs().SetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, value);
    Prefs().Save();
  }
}

int DataController::AmountIAP() {
  EnsureGameData();
  return gameData->AmountIAP;
}
void DataController::SetAmountIAP(int value) {
  EnsureGameData();
  gameData->AmountIAP = value;
}

// Whole regeneration periods that passed while the game was closed. The stamp
// moves on to the start of the running period, so the top bar does not credit
// the periods again. A stamp ahead of now means the clock was turned back
// after it credited energy: the whole periods it lies ahead are taken back,
// never below 0, as far as that clock can have credited (a full bar's worth
// of periods). A stamp further ahead, or one that is no time at all, is no
// such clock (a wrong date must not cost every point) and takes nothing.
// Either way the period restarts at now, so regeneration goes on at once.
// The stored numbers are brought into range before any arithmetic.
void DataController::CreditEnergyWhileClosed() {
  auto& energy = GetCollectibleById(ENERGY_ID);
  if (energy.amount >= ENERGY_MAX) return;
  energy.amount = std::max(energy.amount, 0);
  const double now = Now();
  const double elapsed = now - gameData->EnergyTimeStamp;
  if (!std::isfinite(elapsed) || elapsed < 0) {
    constexpr double kFullBar = static_cast<double>(ENERGY_MAX) * ENERGY_COOLDOWN;
    if (std::isfinite(elapsed) && -elapsed <= kFullBar) {
      const int ahead = static_cast<int>(-elapsed / ENERGY_COOLDOWN);
      energy.amount = std::max(energy.amount - ahead, 0);
    }
    gameData->EnergyTimeStamp = now;
    return;
  }
  const double periods = std::floor(elapsed / ENERGY_COOLDOWN);
  energy.amount =
      periods >= ENERGY_MAX - energy.amount ? ENERGY_MAX : energy.amount + static_cast<int>(periods);
  gameData->EnergyTimeStamp = now - std::fmod(elapsed, ENERGY_COOLDOWN);
}

}  // namespace mk
