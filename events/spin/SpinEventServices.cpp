/*
 * Holds the spin wheel's rules and its saved progress. Two tables supply the settings and the
 * segments, thin accessors read and write the progress store, and SpinWheel joins both into a paid
 * spin. Pay spends the price, draws a segment and stores it as pending; TakePending later grants
 * that segment and clears it, and until then Pay refuses another spin. The accessors don't look at
 * the date, so SetupDataWhenOpen has to run before the free spin or the price is read on a new
 * day.
 */
#include "events/spin/SpinEventServices.h"

#include <algorithm>
#include <cmath>

#include "core/store/DataController.h"
#include "core/tables/TableKeys.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventClaimJournal.h"
#include "events/common/EventLimits.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventRewardRows.h"
#include "events/common/EventTime.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace mk {

namespace {

using Store = EventProgressStore;
constexpr std::string_view kPrizeClaim = "SpinPrize";

// Built on the first call, so the holder doesn't depend on the order in which static objects are
// initialised.
EventTableHolder& SpinTable() {
  static EventTableHolder table(TableKeys::event_spin_data, EventLimits::Record);
  return table;
}
EventTableHolder& SpinSlots() {
  static EventTableHolder table(TableKeys::item_event_spin_data,
                                [](const nlohmann::json& t) { return EventRewardRows::Limits(t, 2); });
  return table;
}

std::string Today() { return EventTime::DateIn(0); }

// The spin's marks first: a stop before the game's save leaves the prize to
// take with the coins not yet spent, never coins spent for nothing.
void SaveAll() {
  Store::Save();
  // Skipped while there is no controller or no game data; the wheel's own marks are saved either
  // way.
  if (auto* data = DataController::Existing(); data && data->gameData) data->SaveData(false);
}

}  // namespace

void EventSpinDataController::LoadDefaultEventSpinData() { SpinTable().Load(); }
int EventSpinDataController::GetLevelUnlockEvent() { return SpinTable().Int("level"); }
bool EventSpinDataController::GetActiveEvent() { return SpinTable().Flag("active"); }
std::string EventSpinDataController::GetNameEvent() {
  // The const operator[] of nlohmann::json needs the key to exist, and get throws on another type,
  // so both are checked first. A missing or non-text name gives an empty string.
  const auto& t = SpinTable().Table();
  return t.is_object() && t.contains("nameEvent") && t["nameEvent"].is_string()
             ? t["nameEvent"].get<std::string>()
             : std::string();
}
int EventSpinDataController::GetMinCoinPrice() { return SpinTable().Int("minCoin"); }
int EventSpinDataController::GetMaxCoinPrice() { return SpinTable().Int("maxCoin"); }
int EventSpinDataController::GetCountDownAds() { return SpinTable().Int("countDownAds"); }
const EventTableHolder& EventSpinDataController::Table() { return SpinTable(); }

void EventSpinDataController::SetupDataWhenOpen() {
  // The dates are compared for difference, not order, so an earlier date starts a new day too.
  if (DataWrapperSpin::DateChange() != Today()) ResetData();
}

// Leaves a pending prize alone, so one won yesterday can still be taken after the reset.
void EventSpinDataController::ResetData() {
  const std::string today = Today();
  DataWrapperSpin::SetIsFreeSpin(true);
  DataWrapperSpin::SetCurrentCoin(GetMinCoinPrice());
  Store::SetText(EventPrefs::DateChange_Spin, today);
  // The day is read from the ninth character on: "2024-05-17" gives 17. A shorter text gives 0
  // instead of reading past its end.
  Store::SetInt(EventPrefs::DayChange_Spin, today.size() >= 10 ? std::atoi(today.c_str() + 8) : 0);
  DataWrapperSpin::SetAdsTimeStamp(0);
  Store::Save();
}

// With a stamp of 1000 and a cool-down of 300, a clock at 1120 leaves 180 seconds. At 1500 the sum
// is -200 and becomes 0; at 900 it is 400 and becomes 300.
double EventSpinDataController::CountDownAdsLeft() {
  const double stamp = DataWrapperSpin::AdsTimeStamp();
  if (stamp <= 0) return 0;
  // A negative table value counts as 0, because std::clamp needs its lower bound not to exceed the
  // upper one.
  const double cooldown = std::max(0, GetCountDownAds());
  return std::clamp(stamp + cooldown - EventTime::Now(), 0.0, cooldown);
}

void ItemEventSpinDataController::LoadDefaultItemEventSpinsData() { SpinSlots().Load(); }
const nlohmann::json& ItemEventSpinDataController::Slots() { return SpinSlots().List(""); }
int ItemEventSpinDataController::Count() { return static_cast<int>(Slots().size()); }
std::vector<RewardEntry> ItemEventSpinDataController::GetItemEventSpinReward(int index) {
  return EventRewardRows::At(Slots(), index);
}

int DataWrapperSpin::CurrentCoin() { return Store::GetInt(EventPrefs::CurrentCoin_Spin, 200); }
void DataWrapperSpin::SetCurrentCoin(int price) { Store::SetInt(EventPrefs::CurrentCoin_Spin, price); }
double DataWrapperSpin::AdsTimeStamp() { return Store::GetDouble(EventPrefs::AdsTimeStamp_Spin); }
void DataWrapperSpin::SetAdsTimeStamp(double stamp) {
  Store::SetDouble(EventPrefs::AdsTimeStamp_Spin, std::trunc(stamp));
}
int DataWrapperSpin::DayChange() { return Store::GetInt(EventPrefs::DayChange_Spin); }
std::string DataWrapperSpin::DateChange() { return Store::GetText(EventPrefs::DateChange_Spin); }
bool DataWrapperSpin::IsFreeSpin() { return Store::GetInt(EventPrefs::IsFree_Spin) == 0; }
void DataWrapperSpin::SetIsFreeSpin(bool available) {
  Store::SetInt(EventPrefs::IsFree_Spin, available ? 0 : 1);
}
// The shift by one keeps segment 0 apart from an absent value: segment 0 is stored as 1, and a
// stored 0 reads back as -1.
int DataWrapperSpin::PendingReward() { return Store::GetInt(EventPrefs::PendingReward_Spin) - 1; }
void DataWrapperSpin::SetPendingReward(int index) {
  Store::SetInt(EventPrefs::PendingReward_Spin, index + 1);
}
int DataWrapperSpin::HasClickCloseFirstTime() {
  return Store::GetInt(EventPrefs::HasClickCloseSpinFirstTime);
}
void DataWrapperSpin::SetHasClickCloseFirstTime() {
  Store::SetInt(EventPrefs::HasClickCloseSpinFirstTime, 1);
}

bool SpinWheel::Usable() {
  std::string why = EventRewardRows::Limits(ItemEventSpinDataController::Slots(), 2);
  // A starting price of 0 would also stay 0 however often Pay doubled it.
  if (why.empty() && EventSpinDataController::GetMinCoinPrice() <= 0) why = "has no starting price";
  if (why.empty()) return true;
  // The check runs on many paths, so the warning is logged once per run.
  static bool logged = false;
  if (!logged) engine::Log::Warning("[spin wheel] table {}; the wheel stays closed", why);
  logged = true;
  return false;
}

// Each branch tests its condition before it writes, so a result of -1 leaves coins, marks and
// cool-down as they were. `free` takes precedence over `how`.
int SpinWheel::Pay(TypeSpinState how, bool free) {
  // There is one pending slot, and a second draw would overwrite the prize waiting in it.
  if (!Usable() || DataWrapperSpin::PendingReward() >= 0) return -1;
  auto* data = DataController::Instance();
  if (free) {
    if (!DataWrapperSpin::IsFreeSpin()) return -1;
    DataWrapperSpin::SetIsFreeSpin(false);
  } else if (how == TypeSpinState::coin) {
    // Starting at 100 with a maximum of 500, the spins cost 100, 200, 400 and then 800, where the
    // price stays until the next reset.
    const int price = DataWrapperSpin::CurrentCoin();
    if (data->Gold() < price) return -1;
    data->SetGold(data->Gold() - price);
    // The price doubles while below the maximum, so it may end above it.
    if (price < EventSpinDataController::GetMaxCoinPrice()) DataWrapperSpin::SetCurrentCoin(price * 2);
  } else if (how == TypeSpinState::ads) {
    if (EventSpinDataController::CountDownAdsLeft() > 0) return -1;
    DataWrapperSpin::SetAdsTimeStamp(EventTime::Now());
  } else {
    return -1;
  }
  const int index = engine::Random::Range(0, ItemEventSpinDataController::Count());
  // Stored before SaveAll, so the payment and the prize it bought are saved together.
  DataWrapperSpin::SetPendingReward(index);
  SaveAll();
  return index;
}

// The returned rewards carry their single amounts, not multiplied by `times`. With nothing pending
// the result is empty and nothing is granted, so a repeated call does no harm.
std::vector<RewardEntry> SpinWheel::TakePending(int times) {
  const int index = DataWrapperSpin::PendingReward();
  if (index < 0) return {};
  const auto rewards = ItemEventSpinDataController::GetItemEventSpinReward(index);
  // The claim's name carries the segment, for example "SpinPrize:3", which lets SettleClaims tell
  // which prize it belongs to.
  EventClaimJournal::Claim(
      std::string(kPrizeClaim) + ":" + std::to_string(index), [&] { EventRewardRows::Grant(rewards, times); },
      [] { DataWrapperSpin::SetPendingReward(-1); });
  return rewards;
}

void SpinWheel::SettleClaims() {
  EventClaimJournal::Settle(kPrizeClaim, [](const std::string& arg) {
    // Clears the slot just when it still holds the claimed segment: a claim for 3 leaves a pending
    // 5 in place.
    if (DataWrapperSpin::PendingReward() == std::atoi(arg.c_str())) DataWrapperSpin::SetPendingReward(-1);
  });
}

bool EventSpinController::CanDisplayPack() {
  // The gate comes first, so a switched-off event doesn't reach the table check or its warning.
  return EventGate::Passes(EventSpinDataController::GetActiveEvent(),
                           EventSpinDataController::GetLevelUnlockEvent(), "", false) &&
         SpinWheel::Usable();
}

}  // namespace mk
