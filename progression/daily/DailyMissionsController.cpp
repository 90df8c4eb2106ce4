/*
 * Counts progress on the daily missions and pays for them. The table rows in Datas give each
 * mission's count and reward, while progress lives in the save as text, looked up by id. Game
 * events arrive through OnAddDailyMissionsDataValue, the panel claims through Claim, and both
 * update the notification flag the button reads. LoadData has to run first: with an empty table no
 * mission can progress or be claimed.
 */
#include "progression/daily/DailyMissionsController.h"

#include <fmt/format.h>

#include "core/analytics/AnalyticsNames.h"
#include "core/config/FirebaseServiceController.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "progression/daily/DailyTableKeys.h"

namespace mk {

namespace {

constexpr const char* kHasClaim = "Has_claim_daily_mission";
constexpr const char* kLogStart = "LogDailyMissionStart";
constexpr int kLoginMission = 1;
constexpr const char* kChestItems[DailyMissionsController::kChests] = {"209_4_1", "203_7_1", "201_7_1",
                                                                       "205_7_1", "209_4_2"};

GameData* Game() {
  auto* data = DataController::Existing();
  return data ? data->GetGameData() : nullptr;
}

// Saved and table values are text. Anything unreadable or out of int range counts as 0.
int ReadInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

DailyMissionsController* DailyMissionsController::Instance() {
  static DailyMissionsController instance;
  return &instance;
}

// When the read throws, the assignment does not happen, so the rows from an earlier load stay in
// use.
void DailyMissionsController::LoadData() {
  try {
    Datas = FirebaseServiceController::Instance()->Read(TableKeys::DailyMissions);
  } catch (const engine::JsonError& e) {
    engine::Log::Error("table DailyMissions cannot be read: {}", e.what());
  }
}

const DailyMissionsData* DailyMissionsController::GetDailyMissionsData(int ID) const {
  for (const auto& row : Datas) {
    if (row.ID == ID) return &row;
  }
  return nullptr;
}

// This lookup can write: an empty list triggers a full reset, and a missing mission is appended.
// Use the returned pointer at once, since a later reset or addition may invalidate it.
KeyValue* DailyMissionsController::GetDailyMissionsSave(int ID) {
  auto* game = Game();
  if (!game) return nullptr;
  // Without a table the reset would leave the list empty and come back here.
  if (game->ListDailyMission.empty() && !Datas.empty()) ReSetDailyMissions();
  for (auto& kv : game->ListDailyMission) {
    if (ReadInt(kv.Key) == ID) return &kv;
  }
  // A mission the table gained since today's save starts at nothing.
  if (!GetDailyMissionsData(ID)) return nullptr;
  game->ListDailyMission.emplace_back(std::to_string(ID), "0");
  return &game->ListDailyMission.back();
}

void DailyMissionsController::ReSetDailyMissions() {
  auto* game = Game();
  if (!game) return;
  game->DailyMissionMilstone = 0;
  game->ResetListDailyMission();
  // The list must be filled before the login is counted. That call looks up its entry, and an
  // empty list would start the reset again.
  for (const auto& row : Datas) game->ListDailyMission.emplace_back(std::to_string(row.ID), "0");
  OnAddDailyMissionsDataValue(kLoginMission, 1);
}

// Progress stops at the mission's count: 4 of 5 plus 3 is stored as "5". A claimed mission is left
// alone, so "-1" is not counted up again. Nothing is saved here.
void DailyMissionsController::OnAddDailyMissionsDataValue(int ID, int value) {
  auto* entry = GetDailyMissionsSave(ID);
  const auto* row = GetDailyMissionsData(ID);
  if (!entry || !row || entry->Value == kClaimed) return;
  const int total = ReadInt(entry->Value) + value;
  if (total < row->Count) {
    entry->Value = std::to_string(total);
    CheckNotification();
  } else {
    entry->Value = std::to_string(row->Count);
    SetActiveNotification(true);
  }
}

int DailyMissionsController::Progress(int ID) {
  const auto* entry = GetDailyMissionsSave(ID);
  if (!entry) return 0;
  return entry->Value == kClaimed ? -1 : ReadInt(entry->Value);
}

int DailyMissionsController::ClaimedCount() {
  int claimed = 0;
  // Walks the table, not the save, so an entry whose mission left the table does not count towards
  // a chest.
  for (const auto& row : Datas) claimed += Progress(row.ID) == -1;
  return claimed;
}

bool DailyMissionsController::CanClaim(int ID) {
  const auto* row = GetDailyMissionsData(ID);
  return row && Progress(ID) >= row->Count;
}

bool DailyMissionsController::Claim(int ID) {
  if (!CanClaim(ID)) return false;
  auto& prefs = engine::PreferenceStore::Current();
  prefs.SetInt(kHasClaim, 1);
  const double last = [&] {
    try {
      return std::stod(prefs.GetString(kLogStart, "0"));
    } catch (const std::exception&) {
      return 0.0;
    }
  }();
  // Only the first claim of a day logs the start. A missing or unreadable stamp reads as 0.
  if (ToolHelper::IsPassNextDay(last)) {
    prefs.SetString(kLogStart, fmt::format("{}", ToolHelper::ConvertToUnixTimeNow()));
    FirebaseServiceController::Instance()->LogStartDailyMission();
  }
  // Marked before the reward is granted, because the grant is asked to save: the payment and the
  // mark then reach the store together.
  GetDailyMissionsSave(ID)->Value = kClaimed;
  const auto* row = GetDailyMissionsData(ID);
  if (!row->Rewards.empty()) {
    RewardGrantOptions options;
    options.EnergyAnnounces = false;
    options.CoinTimesLevel = true;
    options.EarnLog = {{"gem", EarnSource::DailyMission(std::to_string(ID))}};
    options.Save = RewardGrantOptions::SaveMode::Save;
    RewardGrantHelper::GrantRewards({RewardEntry(row->Rewards[0].Key, ReadInt(row->Rewards[0].Value))},
                                    options);
  } else {
    DataController::Instance()->SaveData(false);
  }
  CheckNotification();
  return true;
}

bool DailyMissionsController::IsChestDue(int k) {
  auto* game = Game();
  return game && k >= 1 && k <= kChests && game->DailyMissionMilstone == k - 1 && ClaimedCount() >= 2 * k;
}

std::string DailyMissionsController::ChestReward(int k) {
  return k >= 1 && k <= kChests ? kChestItems[k - 1] : std::string();
}

bool DailyMissionsController::CheckNotification() {
  auto* game = Game();
  bool active = false;
  for (const auto& row : Datas) {
    const int p = Progress(row.ID);
    if (p != -1 && p >= row.Count) active = true;
  }
  // Each full pair of claims earns one chest: 5 claims give 2, so with 1 taken the dot is lit. Ten
  // claims give 5, and it goes out once the fifth chest is taken.
  if (!active && game) active = ClaimedCount() / 2 > game->DailyMissionMilstone;
  SetActiveNotification(active);
  return active;
}

void DailyMissionsController::SetActiveNotification(bool active) { notificationActive = active; }

}  // namespace mk
