#pragma once

#include <functional>

namespace mk::restaurant {

// Where the restaurant's loading sequence ended after the level-up check.
enum class LoadingStop {
  LevelUp,           // the level rose
  Introduction,      // an event introduction showed
  BelowLevel6,       // nothing more below level 6
  ItemsShop,         // the shop opened on its items on the first load of a run
  StarterOffer,      // the starter offer showed
  StarterAfterLoad,  // the starter offer showed after an interstitial
  Done,              // nothing to show
};

// What the sequence asks of the game. Each introduction returns whether it
// showed (and records itself when it did).
struct LoadingServices {
  std::function<int()> level;
  std::function<void()> dailyMissionNotification;
  std::function<bool()> spin, mergeEvent, dailyMission, pass2, pass, dailyReward;
  std::function<bool()> starterOffer;       // shows the starter offer when its pack is active
  std::function<bool()> starterIconActive;  // a starter icon exists with an active pack
  std::function<void()> checkOpenStarterPanel;
  std::function<void()> openItemsShop;
  std::function<void()> flushPrefs;
  std::function<double()> now;  // seconds, the game's time base
  std::function<int()> today;   // day of the year
  // Preferences the sequence reads and writes.
  std::function<int()> energyChestDay;   // "Ad_EnergyChest_1"
  std::function<double()> lastShopOpen;  // "FirstCheckOpenShop"
  std::function<void(double)> setLastShopOpen;
  std::function<double()> lastStarterAfterLoad;  // "StarterPackAfterBFM"
  std::function<void(double)> setLastStarterAfterLoad;

  static LoadingServices Real();
};

// The once-only event introductions of the restaurant, each true when it
// showed or waits its turn behind the popups before it (it is recorded once
// it has opened). The events answer through their services; the
// daily-mission introduction is the tutorial catalogue's "ShowDailyMission".
bool ShowEventSpinTut();
bool ShowEventMergeTut();
bool ShowDailyMissionTut();
bool ShowEventPass2Tut();
bool ShowEventPassTut();
bool ShowEventDailyReward();

// A starter icon of the restaurant shows an active pack.
bool StarterIconActive();
// Offers the starter pack through that icon, in its turn; false when there is none to offer.
bool OfferStarterPack();

// The part of the loading sequence after the level-up check. `firstCheckOpen`
// is the run's once-only shop flag and `showStarter` the interstitial's
// request for the starter offer; both are cleared here when used.
LoadingStop ContinueAfterLevelUp(const LoadingServices& s, bool leveledUp, bool& firstCheckOpen,
                                 bool& showStarter);

}  // namespace mk::restaurant
