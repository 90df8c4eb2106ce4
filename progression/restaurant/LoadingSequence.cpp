/*
 * Decides which popup follows a restaurant load: an event introduction, the items shop, the
 * starter offer or none. ContinueAfterLevelUp walks a fixed order and reaches the game only
 * through the functions in LoadingServices, which Real binds to the live controllers. Apart from
 * the daily reward, an introduction tests its own conditions and asks PopupQueue for a turn, so
 * true can mean requested and not yet seen. The skin chooser calls the same introductions directly
 * and raises flags they read.
 */
#include "progression/restaurant/LoadingSequence.h"

#include <string>

#include "core/data/IntroductionIds.h"
#include "core/segment/AdPlacements.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "events/EventPreferenceKeys.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/merge/MergeEventPanel.h"
#include "events/merge/MergeEventServices.h"
#include "events/pass/PassEventServices.h"
#include "events/spin/SpinEventServices.h"
#include "events/spin/SpinPanel.h"
#include "monetization/StoreServices.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/shop/ShopElements.h"
#include "monetization/shop/ShopPanelController.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "progression/ProgressionPreferenceKeys.h"
#include "progression/daily/DailyMissionsController.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "ui/popup/PopupQueue.h"
#include "ui/topbar/TopBarController.h"

namespace mk::restaurant {
namespace {

constexpr double kShopGap = 21600.0;  // six hours between automatic shop opens
constexpr double kStarterGap = 60.0;

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

// Times are kept as text written by std::to_string. Text that is no number, or is too large for a
// double, makes std::stod throw and gives 0, which the gap tests read as long ago.
double PrefDouble(const char* key) {
  try {
    return std::stod(Prefs().GetString(key, "0"));
  } catch (const std::exception&) {
    return 0.0;  // a damaged value counts as never
  }
}

// Evaluation stops at the first true, so one call shows one introduction at most.
bool AnyIntroduction(const LoadingServices& s) {
  return s.spin() || s.mergeEvent() || s.dailyMission() || s.pass2() || s.pass() || s.dailyReward();
}

bool Flag(const char* key) { return Prefs().GetInt(key, 0) == 1; }
bool Done(const char* tutorial) { return DataController::Instance()->IsDoneTutorial(tutorial); }
void Record(const char* tutorial) { DataController::Instance()->AddDoneTutorial(tutorial); }
int Level() { return DataController::Instance()->Level(); }

}  // namespace

bool ShowEventSpinTut() {
  // A prize won before the game stopped comes back first.
  if (EventSpinController::ShowPendingPrize()) return true;
  // The pending prize above is tried even when the introduction is done; from here on all four
  // conditions must hold.
  if (Done("ShowEventSpin") || Level() < EventSpinDataController::GetLevelUnlockEvent() ||
      !EventSpinController::CanDisplayPack() || !Flag(EventPrefs::CanShowEventSpin))
    return false;
  PopupQueue::Request(SpinPanel::kObjectName, [] {
    EventSpinController::ShowIntroduction();
    // Recorded inside the callback, so an introduction that never got its turn is offered again
    // next time.
    Record("ShowEventSpin");
  });
  return true;
}

bool ShowEventMergeTut() {
  if (Done("ShowEventMerge") || !EventMergeController::CanDisplayEventMerge() ||
      !Flag(EventPrefs::CanShowEventMerge))
    return false;
  // The panel opens first: its first opening starts the event's week.
  PopupQueue::Request(EventMergePanelController::kObjectName, [] {
    OpenEventMerge();
    Record("ShowEventMerge");
  });
  return true;
}

bool ShowDailyMissionTut() {
  // Exactly level 8: a player who reaches 9 without seeing it no longer gets it. The skin chooser
  // raises the flag at level 7.
  if (Done("ShowDailyMission") || Level() != 8 || !Flag(ProgressionPrefs::CanShowDailyMission)) return false;
  PopupQueue::Request("ShowDailyMission", [] {
    TutorialCatalogue::Create("ShowDailyMission");
    Record("ShowDailyMission");
  });
  return true;
}

bool ShowEventPass2Tut() {
  if (Done(IntroductionIds::ShowEventPass2) || !NewEventPassController::CanDisplayEventPass() ||
      !Flag(EventPrefs::CanShowEventPass2))
    return false;
  // The pass opens itself and records the introduction once it showed.
  PopupQueue::Request(IntroductionIds::ShowEventPass2, [] { NewEventPassController::ShowIntroduction(); });
  return true;
}

bool ShowEventPassTut() {
  if (Done(IntroductionIds::ShowEventPass) || Level() < EventPassDataController::GetLevelOpenEvent() ||
      !EventPassController::CanDisplayPack() || !Flag(EventPrefs::CanShowEventPass))
    return false;
  // The pass starts its lifetime, opens and records the introduction itself.
  PopupQueue::Request(IntroductionIds::ShowEventPass, [] { EventPassController::ShowIntroduction(); });
  return true;
}

bool ShowEventDailyReward() {
  // The daily reward records nothing: it may show again on another day.
  return EventDailyRewardController::CheckEventDailyReward();
}

bool StarterIconActive() {
  // The starter offer opens through the restaurant's starter icon, when it shows an active pack.
  return engine::SceneManager::FindObjectOfType<StarterPackIcon>() != nullptr &&
         StarterPackIcon::IsStarterPackActive();
}

bool OfferStarterPack() {
  if (!StarterIconActive()) return false;
  PopupQueue::Request(StarterPackPanel::kObjectName, [] {
    // Checked again because the pack can stop being active while the request waits.
    if (StarterPackIcon::IsStarterPackActive()) StarterPackIcon::OnClick();
  });
  return true;
}

// The order is the priority, and the first thing shown ends the call. Below level 6 only spin and
// merge are asked. The notification check comes before all returns, so it runs on a level-up too.
LoadingStop ContinueAfterLevelUp(const LoadingServices& s, bool leveledUp, bool& firstCheckOpen,
                                 bool& showStarter) {
  s.dailyMissionNotification();
  if (leveledUp) return LoadingStop::LevelUp;
  if (s.spin() || s.mergeEvent()) return LoadingStop::Introduction;
  if (s.level() < 6) return LoadingStop::BelowLevel6;
  if (s.dailyMission() || s.pass2() || s.pass() || s.dailyReward()) return LoadingStop::Introduction;
  if (firstCheckOpen) {
    // Cleared even when the shop stays shut, so the shop is tried once per run.
    firstCheckOpen = false;
    // The shop stays shut on the day stored for the energy chest and until six hours after its
    // last opening. With the last at 100000, a load at 121599 is too early and one at 121600 opens
    // it.
    if (s.energyChestDay() != s.today() && s.now() - s.lastShopOpen() >= kShopGap) {
      s.setLastShopOpen(s.now());
      s.openItemsShop();
      s.flushPrefs();
      return LoadingStop::ItemsShop;
    }
    if (s.starterOffer()) return LoadingStop::StarterOffer;
  }
  if (showStarter) {
    if (s.now() - s.lastStarterAfterLoad() >= kStarterGap) {
      // The time is stored before the offer is tried, so a failed try also starts the 60 seconds.
      // showStarter is cleared only on success and otherwise stays set for a later call.
      s.setLastStarterAfterLoad(s.now());
      s.flushPrefs();
      if (s.starterOffer()) {
        showStarter = false;
        return LoadingStop::StarterAfterLoad;
      }
    }
    return LoadingStop::Done;
  }
  if (AnyIntroduction(s)) return LoadingStop::Introduction;
  if (s.starterIconActive()) s.checkOpenStarterPanel();
  return LoadingStop::Done;
}

// The lambdas look up the controllers when called, not when Real runs, so the set can be built
// before those exist.
LoadingServices LoadingServices::Real() {
  LoadingServices s;
  s.level = [] { return DataController::Instance()->Level(); };
  s.dailyMissionNotification = [] { DailyMissionsController::Instance()->CheckNotification(); };
  s.spin = ShowEventSpinTut;
  s.mergeEvent = ShowEventMergeTut;
  s.dailyMission = ShowDailyMissionTut;
  s.pass2 = ShowEventPass2Tut;
  s.pass = ShowEventPassTut;
  s.dailyReward = ShowEventDailyReward;
  s.starterIconActive = StarterIconActive;
  s.starterOffer = OfferStarterPack;
  // What the sequence opens by itself waits for the popups before it.
  s.checkOpenStarterPanel = [] {
    PopupQueue::Request(StarterPackPanel::kObjectName, [] { StarterPackIcon::CheckOpenPanelStater(); });
  };
  s.openItemsShop = [] {
    PopupQueue::Request(ShopPanelController::kObjectName, [] {
      if (auto* top = TopBarController::Current()) top->OnClickOpenShop("ItemsShop", false);
    });
  };
  s.flushPrefs = [] { Prefs().Save(); };
  s.now = [] {
    auto* timer = GlobalTimer::Instance();
    // With no timer the time reads 0, so neither gap test passes against a stored time of 0 or
    // later.
    return timer ? timer->GetUnixTimeStampNow(false) : 0.0;
  };
  s.today = [] { return TodayDayOfYear(); };
  // The default -1 equals no day of the year, so a missing entry does not hold the shop back.
  s.energyChestDay = [] { return Prefs().GetInt(AdPlacements::EnergyChest1, -1); };
  s.lastShopOpen = [] { return PrefDouble(ProgressionPrefs::FirstCheckOpenShop); };
  s.setLastShopOpen = [](double v) {
    Prefs().SetString(ProgressionPrefs::FirstCheckOpenShop, std::to_string(v));
  };
  s.lastStarterAfterLoad = [] { return PrefDouble(ProgressionPrefs::StarterPackAfterBFM); };
  s.setLastStarterAfterLoad = [](double v) {
    Prefs().SetString(ProgressionPrefs::StarterPackAfterBFM, std::to_string(v));
  };
  return s;
}

}  // namespace mk::restaurant
