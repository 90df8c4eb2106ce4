#pragma once

#include <string>
#include <vector>

#include "core/data/Collectible.h"
#include "core/data/DecorationState.h"
#include "core/data/IngameItemData.h"
#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"
#include "platform/JsonRecord.h"

namespace mk {

// The save record. Its fields, in this order, are the JSON keys of the save file.
struct GameData {
  static constexpr int MAX_ENERGY = 100;
  static constexpr int MAX_ENERGY_EVENT_PASS = 150;

  std::vector<IngameItemData> IIDOnBoard;
  std::vector<IngameItemData> IIDOnBoard_Mini;
  std::vector<IngameItemData> IIDInInventory;  // ascending by item value
  std::vector<InitItemIDs> ListInitItemIDs;
  std::vector<InitItemIDs> ListInitItemIDs_Mini;
  std::vector<IngameItemData> ListItemInQueue;
  std::vector<std::string> CurrentTasks;
  std::vector<std::string> DoneTasks;
  std::vector<std::string> CheckFADoneTasks;
  std::vector<KeyValue> CurrentUnlockItemLevel;
  std::vector<KeyValue> CurrentUnlockItemLevel_Mini;
  std::vector<std::string> Tutorials;
  std::vector<DecorationState> decorationStates;
  std::vector<Collectible> collectibles;
  std::vector<std::string> ListDiscoveryID;
  std::vector<std::string> ListMiniDiscoveryID;
  std::vector<KeyValue> ListCurrentDailyTasks;
  std::vector<KeyValue> ListDailyMission;
  double EnergyTimeStamp = 0;
  double unlimitedEnergyTimeStamp = 0;
  int unlimitedEnergyTime = 0;
  int Level = 1;
  int AmountIAP = 0;
  int Day = 1;
  int InventorySlot = 3;
  double SaveTime = 0;
  std::string userID;
  std::string CurrentUnlockChest;
  int PlayerTier = 0;
  double AdsSpeedUpTimeStamp = 0;
  float user_iap_value = 0;
  int BuyEnergyByGem = 0;
  int DailyMissionMilstone = 0;
  // Store transactions granted but not yet confirmed to the store, so a
  // purchase the store delivers again after a stop is never granted twice.
  std::vector<std::string> StoreTransactions;
  // Live-event claims whose goods are saved and whose own progress may not be
  // stored yet; the next load completes them without granting them again.
  std::vector<std::string> EventClaims;

  // EnergyTimeStamp starts at now (the game's time base).
  GameData();
  explicit GameData(std::vector<Collectible> startCollectibles);

  void ResetListDailyMission() { ListDailyMission = {}; }
  // Takes the first scripted drop of `RootID`'s first entry that still has
  // drops; "" when there is none.
  std::string GetInitItemID(const std::string& RootID);
  std::string GetInitItemID_Mini(const std::string& RootID);

  ENGINE_JSON_FIELDS(IIDOnBoard, IIDOnBoard_Mini, IIDInInventory, ListInitItemIDs, ListInitItemIDs_Mini,
                     ListItemInQueue, CurrentTasks, DoneTasks, CheckFADoneTasks, CurrentUnlockItemLevel,
                     CurrentUnlockItemLevel_Mini, Tutorials, decorationStates, collectibles, ListDiscoveryID,
                     ListMiniDiscoveryID, ListCurrentDailyTasks, ListDailyMission, EnergyTimeStamp,
                     unlimitedEnergyTimeStamp, unlimitedEnergyTime, Level, AmountIAP, Day, InventorySlot,
                     SaveTime, userID, CurrentUnlockChest, PlayerTier, AdsSpeedUpTimeStamp, user_iap_value,
                     BuyEnergyByGem, DailyMissionMilstone, StoreTransactions, EventClaims)
};

}  // namespace mk
