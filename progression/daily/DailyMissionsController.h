#pragma once

#include <string>
#include <vector>

#include "core/data/KeyValue.h"
#include "platform/JsonRecord.h"

namespace mk {

// A row of "DailyMissions": only the first reward is paid.
struct DailyMissionsData {
  int ID = 0;
  std::vector<KeyValue> Rewards;
  int Count = 0;

  ENGINE_JSON_FIELDS(ID, Rewards, Count)
};

// The ten daily missions: everyday things counted up to each mission's count,
// claimed once a day for a small reward; every two claims open one of five
// milestone chests. Progress lives in the save ("0" after a reset, "-1" once
// claimed) and starts again each local day.
class DailyMissionsController {
 public:
  static constexpr int kChests = 5;
  static constexpr const char* kClaimed = "-1";

  static DailyMissionsController* Instance();

  std::vector<DailyMissionsData> Datas;

  void LoadData();
  const DailyMissionsData* GetDailyMissionsData(int ID) const;
  // The saved progress of a mission; a mission of the table that today's save
  // lacks is added with "0". Null for an id the table does not hold.
  KeyValue* GetDailyMissionsSave(int ID);
  void ReSetDailyMissions();
  void OnAddDailyMissionsDataValue(int ID, int value);
  // The stored progress, -1 once claimed (0 when unreadable).
  int Progress(int ID);
  int ClaimedCount();
  bool CanClaim(int ID);
  // Marks the mission claimed and pays its first reward; false when it is
  // not due.
  bool Claim(int ID);
  // Chest k (1 to 5) is due when k-1 chests are claimed and 2k missions.
  bool IsChestDue(int k);
  static std::string ChestReward(int k);
  bool CheckNotification();
  void SetActiveNotification(bool active);
  bool notificationActive = false;
};

}  // namespace mk
