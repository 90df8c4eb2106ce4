// The data store's load sequence: the tables, the save (or its backup, or a
// new game) and the daily set-up, ending with the consent step.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "core/analytics/AnalyticsNames.h"
#include "core/analytics/VantorAnalyticController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/services/AdsService.h"
#include "core/services/LiveEventService.h"
#include "core/services/PlayerDataService.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/store/DataControllerReading.h"
#include "core/store/PreferenceKeys.h"
#include "core/store/PreferenceLossReport.h"
#include "core/store/SaveFile.h"
#include "core/tables/TableKeys.h"
#include "core/util/ToolHelper.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

using store_reading::AppendRows;
using store_reading::Config;
using store_reading::FailureClass;
using store_reading::ReadInto;

}  // namespace

// The order of the calls matters. The tables come first because LoadLocalData already uses them,
// for instance DoubleBubbleConfig in CheckCanDropBubble. LoadLocalData in turn leaves gameData set
// on each path (the save, the backup or a new game), which the dereference for
// PreferenceLossReport relies on.
void DataController::LoadData(bool) {
  EnsurePaths();
  engine::Application::Current().screenNeverSleeps = true;
  PrepareGameData();
  LoadLocalData();
  PreferenceLossReport::AfterLoad(*gameData);
  LoadVersiondata();
  GetRemoteCMP();
  if (Prefs().GetInt(PreferenceKeys::FirstLaunch, 0) == 0) {
    VantorAnalyticController::LevelLog(1);
    Service<AdsService>::Get().LogLevelStart(1);
    Prefs().SetInt(PreferenceKeys::FirstLaunch, 1);
  }
  auto& ads = Service<AdsService>::Get();
  ads.AllowSilentPurchases();
  Service<DecorationService>::Get().LoadData();
  PlayerClassifyController::LoadData();
  ads.LoadAdsData();
  Service<ConsentStepService>::Get().ShowUMP();
}

void DataController::PrepareGameData() {
  AppendRows(ListGameTasks, TableKeys::task_data);
  ReadInto(DoubleBubbleConfig, TableKeys::Double_Bubble_Config);
  AppendRows(MilestonesDatas, TableKeys::Milestones_Data);
  // ReadInto keeps the old value when a table cannot be read, so clearing first leaves this list
  // empty in that case instead of holding the rows of an earlier load.
  DiscoveryList.clear();
  ReadInto(DiscoveryList, TableKeys::DiscoveryList);
  MiniDiscoveryList.clear();
  ReadInto(MiniDiscoveryList, TableKeys::MiniDiscoveryList);
  ReadInto(DiscoveryRewards, TableKeys::DiscoveryRewards);
  ReadInto(MiniDiscoveryRewards, TableKeys::MiniDiscoveryRewards);
  ReadInto(MiniDropItems, TableKeys::MiniDropItems);
  ReadInto(newUpdateData, TableKeys::new_update);
  ReadInto(showPackForIOSReview, TableKeys::show_pack_for_ios);
  ReadInto(itemsConfig, TableKeys::Shop_Item_Config);
  Service<DailyOrdersService>::Get().PrepareGameData();
  Service<LiveEventService>::Get().LoadEventTables();
}

void DataController::LoadLocalData() {
  EnsurePaths();
  if (!std::filesystem::exists(dataPath)) {
    // A restored backup still gets its current orders and its day, so no order
    // goes missing for this session; a new game sets both up itself.
    if (RestoreFromBackUp()) {
      ReSetListGameCurrentTasks();
      ReCheckGameTask();
      RunDailySetUp();
      Service<LiveEventService>::Get().SettleClaims();
    }
    return;
  }
  const auto raw = engine::ReadFile(dataPath);
  try {
    // A file that cannot be read joins the path of one that does not decode, where FailureClass
    // calls it "unreadable file". Either way the throw comes before the assignment, so gameData is
    // never half a save.
    if (!raw) throw std::runtime_error("data.dat cannot be read");
    gameData = std::make_unique<GameData>(SaveFile::Decode(*raw, KEY));
  } catch (const std::exception& e) {
    const std::string_view failure = FailureClass(e);
    engine::Log::Error("data.dat cannot be read ({}, {} bytes); trying the backup", failure,
                       raw ? raw->size() : 0);
    Config().LogErrorDeserializeData(raw.value_or(""), failure);
    // Raised only around the restore: if the backup is missing or fails too, SetAsideUnreadable
    // then renames data.dat before the new game is saved under that name. Left raised, it could
    // make a later restore move a readable data.dat aside.
    dataFileUnreadable_ = true;
    ResetGameDataFromBackUp();
    dataFileUnreadable_ = false;
  }
  CreditEnergyWhileClosed();
  CheckDataValid();
  // Runs after CheckDataValid, which may swap gameData for another game, and before
  // ReCheckGameTask: this call replaces CurrentTasks with the queue's active orders, and the next
  // adds the level's other open ones, which the reverse order would drop again.
  ReSetListGameCurrentTasks();
  ReCheckGameTask();
  // Only raised here: with 4 stored and a save at level 6, 6 is stored, and CheckDataValid
  // measures the next load against it.
  if (Prefs().GetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, 1) < gameData->Level) {
    Prefs().SetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, gameData->Level);
    Prefs().Save();
  }
  RunDailySetUp();
  Service<LiveEventService>::Get().SettleClaims();
}

void DataController::RunDailySetUp() {
  auto& orders = Service<DailyOrdersService>::Get();
  orders.SetUpListItemTaskRequiredType();
  // On a valid save SaveTime is still the time read from the file, because CheckDataValid puts it
  // back after stamping the backup with the current time.
  if (ToolHelper::IsPassNextDay(gameData->SaveTime)) {
    orders.ResetNewDayData();
    return;
  }
  if (!gameData->ListCurrentDailyTasks.empty()) {
    orders.CheckDailyTaskTimeOut();
  } else {
    orders.ResetDailyTask();
  }
  if (gameData->ListDailyMission.empty()) Service<DailyMissionsService>::Get().ReSetDailyMissions();
}

}  // namespace mk
