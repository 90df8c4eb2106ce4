// The data store's save and restore: the validity check, the backup, the
// save files that cannot be read, the new game and the save itself.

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
#include "core/store/SaveFile.h"
#include "core/tables/TableKeys.h"
#include "core/util/ToolHelper.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/WriteBehind.h"

namespace mk {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
double Now() { return ToolHelper::ConvertToUnixTimeNow(); }

using store_reading::AppendRows;
using store_reading::Config;
using store_reading::FailureClass;
using store_reading::ReadInto;

// "data.dat.unreadable-20261227-190512", with a number added when that name is taken.
std::filesystem::path UnreadableName(const std::filesystem::path& file) {
  const auto local = std::chrono::floor<std::chrono::seconds>(engine::LocalClock::Current().Now());
  const auto day = std::chrono::floor<std::chrono::days>(local);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss hms{local - day};
  const std::string stem = fmt::format("{}{}{:04}{:02}{:02}-{:02}{:02}{:02}", file.filename().string(),
                                       DataController::kUnreadableMark, static_cast<int>(ymd.year()),
                                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
  std::filesystem::path name = file.parent_path() / stem;
  for (int n = 2; std::filesystem::exists(name); ++n)
    name = file.parent_path() / fmt::format("{}-{}", stem, n);
  return name;
}

}  // namespace

void DataController::CheckDataValid() {
  bool valid = !gameData->IIDOnBoard.empty();
  if (!valid) {
    Config().LogErrorBoard();
    engine::Log::Info("NoItemOnBoard");
  }
  if (gameData->Level == 0) {
    Config().LogEvent(AnalyticsEvent::LevelEqual0);
    valid = false;
  }
  if (Prefs().HasKey(PreferenceKeys::CURRENT_PLAYER_LEVEL))
    valid = valid && gameData->Level >= Prefs().GetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, 1);
  if (!valid) {
    engine::Log::Info("data is invalid");
    ResetGameDataFromBackUp();
    return;
  }
  engine::Log::Info("data is Valid");
  const double kept = gameData->SaveTime;
  gameData->SaveTime = Now();
  SaveFile::Write(dataPathBackUp, *gameData, KEY);
  gameData->SaveTime = kept;
}

void DataController::ResetGameDataFromBackUp() { RestoreFromBackUp(); }

bool DataController::RestoreFromBackUp() {
  EnsurePaths();
  if (!std::filesystem::exists(dataPathBackUp)) {
    if (dataFileUnreadable_) SetAsideUnreadable(false);
    ResetData();
    return false;
  }
  std::optional<std::string> raw;
  try {
    raw = engine::ReadFile(dataPathBackUp);
    if (!raw) throw std::runtime_error("dataBackUp.dat cannot be read");
    gameData = std::make_unique<GameData>(SaveFile::Decode(*raw, KEY));
    Config().LogUsingBackUpData(*raw);
    Prefs().SetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, gameData->Level);
    Prefs().Save();
    SaveData(false);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error("dataBackUp.dat cannot be restored ({}, {} bytes)", FailureClass(e),
                       raw ? raw->size() : 0);
    SetAsideUnreadable(true);
    ResetData();
    return false;
  }
}

void DataController::SetAsideUnreadable(bool backUpUnreadable) {
  std::vector<std::string> kept;
  const auto setAside = [&kept](const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const auto name = UnreadableName(file);
    std::filesystem::rename(file, name, ec);
    if (ec) {
      engine::Log::Error("{} cannot be kept aside as {}: {}", file.filename().string(),
                         name.filename().string(), ec.message());
      return;
    }
    kept.push_back(name.filename().string());
  };
  if (dataFileUnreadable_) setAside(dataPath);
  if (backUpUnreadable) setAside(dataPathBackUp);
  if (kept.empty()) return;
  // Most often the save key changed: the files are whole, and switching the
  // key back and renaming them restores the game.
  engine::Log::Error(
      "no save file can be read (a different save.key, or damaged files): kept as {}; starting a new game",
      fmt::join(kept, " and "));
  // The player is told at the first game scene, even when this start ends before it.
  Prefs().SetString(PreferenceKeys::unreadable_save_notice, fmt::format("{}", fmt::join(kept, " and ")));
  Prefs().Save();
}

void DataController::ResetData() {
  EnsurePaths();
  Collectibles start;
  ReadInto(start, TableKeys::collectible_data);
  gameData = std::make_unique<GameData>(start.collectibles);
  AppendRows(gameData->IIDOnBoard, TableKeys::First_Board_Data);
  gameData->IIDOnBoard_Mini = {};
  gameData->CurrentTasks = {};
  gameData->SaveTime = Now();
  if (const auto* first = GetPlayerLevelData(1)) {
    for (const auto& id : first->TaskRequire) gameData->CurrentTasks.push_back(id);
  }
  AppendRows(gameData->ListInitItemIDs, TableKeys::First_Drops_Data);
  gameData->ListInitItemIDs_Mini = {};
  // Queues left by an earlier game (a wiped account, a save beyond repair)
  // would offer its orders; the new game starts each level afresh.
  Service<OrderQueueService>::Get().ForgetAllQueues();
  ReSetListGameCurrentTasks();
  // As after every load: the level's other open tasks are current too (the restaurant lists them).
  ReCheckGameTask();
  SetGem(Gem() + 10);
  SetGold(Gold() + 10);
  Service<DailyOrdersService>::Get().ResetDailyTask();
  Service<DailyMissionsService>::Get().ReSetDailyMissions();
  SaveData(false);
}

// Inside a frame the write waits for the frame's end (or for the next other
// durable write), so the saves a frame asks for become one.
void DataController::SaveData(bool postData) {
  EnsurePaths();
  EnsureGameData();
  shouldPostData = postData;
  if (saveWrite_ == 0) saveWrite_ = engine::WriteBehind::Register([this] { WriteSave(); });
  if (engine::WriteBehind::Defer(saveWrite_)) return;
  WriteSave();
}

void DataController::WriteSave() {
  if (!gameData) return;
  gameData->SaveTime = Now();
  lastSaveOk_ = SaveFile::Write(dataPath, *gameData, KEY);
}

}  // namespace mk
