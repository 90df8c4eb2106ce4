#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/rewards/RewardGrantHelper.h"
#include "events/common/EventTableHolder.h"

namespace mk {

// The wheel's record: switch, unlock level, the daily price range and the
// video spin's cool-down, used as stored.
class EventSpinDataController {
 public:
  static void LoadDefaultEventSpinData();  // "event_spin_data"
  static int GetLevelUnlockEvent();
  static bool GetActiveEvent();
  static std::string GetNameEvent();
  static int GetMinCoinPrice();
  static int GetMaxCoinPrice();
  static int GetCountDownAds();
  static const EventTableHolder& Table();

  // A new local date resets the day: free spin, starting price, no cool-down.
  static void SetupDataWhenOpen();
  static void SetupDataFirstTime() { SetupDataWhenOpen(); }
  static void ResetData();
  // Seconds until the next video spin, read from the clock at every call
  // (0 after a long pause; never above the cool-down when the clock went back).
  static double CountDownAdsLeft();
};

// One row per wheel segment, in wheel order.
class ItemEventSpinDataController {
 public:
  static void LoadDefaultItemEventSpinsData();  // "item_event_spin_data"
  static const nlohmann::json& Slots();
  static int Count();
  static std::vector<RewardEntry> GetItemEventSpinReward(int index);
};

// The wheel's saved progress ("..._Spin").
class DataWrapperSpin {
 public:
  static int CurrentCoin();  // "CurrentCoin_Spin", 200
  static void SetCurrentCoin(int price);
  static double AdsTimeStamp();  // "AdsTimeStamp_Spin", whole seconds, 0 none
  static void SetAdsTimeStamp(double stamp);
  static int DayChange();           // "DayChange_Spin": day of the month of the last reset
  static std::string DateChange();  // "DateChange_Spin": its whole local date
  static bool IsFreeSpin();         // "IsFree_Spin" stored inverted: 0 or absent = available
  static void SetIsFreeSpin(bool available);
  // "PendingReward_Spin": the segment won by a paid spin and not yet taken (index + 1; 0 none).
  static int PendingReward();
  static void SetPendingReward(int index);
  static int HasClickCloseFirstTime();  // "HasClickCloseSpinFirstTime"
  static void SetHasClickCloseFirstTime();
};

enum class TypeSpinState { nothing = 0, coin = 1, ads = 2 };

// The wheel's rules, apart from its panel.
class SpinWheel {
 public:
  // The tables hold a record with a price and at least two segments with
  // rewards; otherwise the wheel stays closed.
  static bool Usable();
  // Pays a spin and draws its segment uniformly; the price, the free spin or
  // the cool-down are spent and the prize is kept as pending in one step, so
  // a stop before it is taken still leaves it to take. -1 when the spin may
  // not be paid (no free spin, too few coins, cool-down, a prize not taken).
  static int Pay(TypeSpinState how, bool free);
  // Grants the pending prize `times` over (2 after a video) and clears it.
  static std::vector<RewardEntry> TakePending(int times);
  // At load: clears a prize whose goods were saved before a stop.
  static void SettleClaims();
};

class EventSpinController {
 public:
  static bool CanDisplayPack();
  static void OnClickOpenSpin();
  // The restaurant's first showing of the wheel.
  static void ShowIntroduction();
  // The restaurant reopens the wheel on a prize won before the game stopped;
  // true when it did.
  static bool ShowPendingPrize();
};

// The HUD button on the restaurant menu and the wheel's script hooks.
void RegisterSpin();

}  // namespace mk
