#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/ConfigRecords.h"
#include "core/data/GameData.h"
#include "core/data/ItemDataBase.h"
#include "core/data/KeyValue.h"
#include "core/data/TableRecords.h"
#include "core/timers/ITimer.h"
#include "platform/Singleton.h"

namespace mk {

// The one store of player data and game tables. It owns the save record and
// keeps it for the whole run; every feature changes it in place and calls
// SaveData when a change must survive. None of its writes saves or announces
// by itself unless it says so. What it needs of the features above core (the
// orders, the board screen, the hub, the ads, the live events) it asks through
// the services of core/services/. Its operations live by concern:
// DataControllerCurrencies.cpp, DataControllerItems.cpp, DataControllerOrders.cpp,
// DataControllerSave.cpp, DataControllerLoad.cpp, and DataController.cpp for
// the rest (life in the scene, tables, discoveries, tutorials, version, posting).
class DataController final : public engine::Singleton<DataController>, public ITimer {
 public:
  static constexpr int ENERGY_COOLDOWN = 120;
  // The caps are the save record's; the data store names them too.
  static constexpr int ENERGY_MAX = GameData::MAX_ENERGY;
  static constexpr int ENERGY_MAX_EVENT_PASS = GameData::MAX_ENERGY_EVENT_PASS;
  static constexpr int COIN_ID = 1000000;
  static constexpr int GEM_ID = 2000000;
  static constexpr int ENERGY_ID = 3000000;
  static constexpr int EXP_ID = 4000000;
  static constexpr double kPostIntervalSeconds = 15;
  // Part of the name a save file that cannot be read is kept aside under.
  static constexpr const char* kUnreadableMark = ".unreadable-";

  // Key of the save scrambler, from the setting "save.key".
  std::string KEY;
  std::string dataPath;
  std::string dataPathBackUp;

  std::vector<ItemDataBase> ItemDataBases;
  std::vector<GameTask> ListGameTasks;
  std::vector<GameTask> ListGameCurrentTasks;
  std::vector<KeyValueMaxLevel> ListInfoMaxLevel;
  std::vector<PlayerLevelData> PlayerLevelDatas;
  std::vector<MilestonesData> MilestonesDatas;
  mk::DoubleBubbleConfig DoubleBubbleConfig;
  std::vector<std::string> DiscoveryList;
  std::vector<std::string> MiniDiscoveryList;
  std::vector<DiscoveryReward> DiscoveryRewards;
  std::vector<MiniDiscoveryReward> MiniDiscoveryRewards;
  std::vector<MiniDropItem> MiniDropItems;
  VersionApp version;
  RemoteCMP remoteCMP;
  NewUpdateData newUpdateData;
  ShowPackForIOSReview showPackForIOSReview;
  std::unique_ptr<GameData> gameData;
  bool CanDropBubble = false;
  bool shouldPostData = false;
  double postDataTimeStamp = 0;
  double postMiniDataTimeStamp = 0;
  bool showPopup = false;
  bool inventoryShow = false;
  std::vector<ShopItemConfig> itemsConfig;
  static const std::array<const char*, 12> LANGUAGE;
  static const std::array<const char*, 12> LANGUAGE_CODE;
  int x2Rewards = 1;
  std::vector<std::string> listBubbleID;
  std::vector<std::string> listMiniBubbleID;
  bool FirstCheckOpen = true;
  // The installed application version, compared by CheckVersion.
  std::string installedVersion = "0.1.0";

  // --- currencies, level, energy -------------------------------------------
  int Gold();
  void SetGold(int value);
  int Gem();
  void SetGem(int value);
  int EXP();
  void SetEXP(int value);
  int Energy();
  // Restarts the regeneration stamp when energy falls from the cap (or above) to below it.
  void SetEnergy(int value);
  int EnergyCap();
  void AddEnergy(int value, bool UpdateUI);
  bool IsUnlimitedEnergy();
  int CalculateTimePassUnlimitedEnergy();
  void AddUnlimitedEnergy(int minutes);
  int UnlimitedEnergyDuration();
  void SetUnlimitedEnergyDuration(int value);
  double UnlimitedEnergyTimeStamp();
  void SetUnlimitedEnergyTimeStamp(double value);
  int Level();
  void SetLevel(int value);
  int AmountIAP();
  void SetAmountIAP(int value);
  Collectible& GetCollectibleById(int id);

  // --- tables ----------------------------------------------------------------
  const ItemDataBase* GetItemDataBase(const std::string& ID);
  const PlayerLevelData* GetPlayerLevelData(int Level);
  const KeyValueMaxLevel* GetInfoMaxLevel(int ID);
  const GameTask* GetGameTaskData(const std::string& GameTaskID) const;
  const GameTask* GetCurrentTaskData(const std::string& GameTaskID) const;
  const DiscoveryReward* GetDiscoveryReward(int Level) const;
  const MiniDiscoveryReward* GetMiniDiscoveryReward(int Level) const;
  const MiniDropItem* GetMiniDropItem(int Level) const;
  const MilestonesData* GetCurrentMilestonesData() const;
  std::vector<int> GetListLinkedItemTypeID(int ItemTypeID) const;
  bool CanLevelUp();

  // --- board and inventory records -------------------------------------------
  void RemoveIngameItemData(const IngameItemData& iid, bool isMini);
  int CountItem(const std::string& ItemID, bool isMini) const;
  IngameItemData* GetRandomIngameItemData(const std::string& ID, bool isMini);
  bool CanPutItemInInventory() const;
  std::string GetAmountItemInventory() const;
  int GetItemValue(const IngameItemData& iid);
  void AddItemInventory(const IngameItemData& iid);
  void RemoveItemInventory(const IngameItemData& iid);
  int CountItemInQueue() const;
  void AddItemInQueue(const IngameItemData& iid, bool autoInit);
  void RemoveItemInQueue(const IngameItemData& iid);
  int GetCurrentUnlockItemLevel(int ID) const;
  int GetCurrentUnlockItemLevel_Mini(int ID) const;
  void SetCurrentUnlockChest(const std::string& InstanceID);
  void CheckCurrentUnlockChest(const std::string& InstanceID);
  void AddListBubbleID(const std::string& ID) { listBubbleID.push_back(ID); }
  void AddListMiniBubbleID(const std::string& ID) { listMiniBubbleID.push_back(ID); }
  void RemoveListBubbleID(const std::string& ID);
  void RemoveListMiniBubbleID(const std::string& ID);
  bool IsContainInListBubbleID(const std::string& ID) const;
  bool IsContainInListMiniBubbleID(const std::string& ID) const;
  bool CheckSaleItem(const std::string& id) const;

  // --- discovery and tutorials -----------------------------------------------
  void CheckGetReward(const std::string& ItemID, int Level);
  void CheckGetMiniReward(const std::string& ItemID, int Level);
  bool IsDoneTutorial(const std::string& TutID) const;
  void AddDoneTutorial(const std::string& tutID);
  bool IsDoneTask(const std::string& taskID) const;

  // --- orders (the level queue decides which are on offer) ------------------
  bool IsInCurrentTask(const std::string& TaskID) const;
  void AddGameDataCurrentTask(const std::string& TaskID);
  void ReSetListGameCurrentTasks();
  void CleanupCompletedTasksFromCurrentTasks();
  void ReCheckGameTask();
  bool IsCompleteTask(const std::string& ID);
  void AddCheckFADoneTasks(const std::string& TaskID);
  void RemoveCheckFADoneTasks(const std::string& TaskID);
  // Takes the order's items off the board, then OnFastFinishTask. False (and
  // nothing changed) when the board no longer holds every item.
  bool OnFinishTask(const GameTask& gameTask);
  void OnFastFinishTask(const GameTask& gameTask);
  bool TaskConditionContainItem(const std::string& itemID) const;
  // Done tasks of the level over its task count; 1 for a level without tasks
  // or without a record (the top level).
  float GetTaskLevelProgress();
  void CheckCanDropBubble();
  void ForceCleanupCurrentTasks();
  // The last level of "Level_Data": the level never rises past it.
  int MaxLevel();
  bool IsMaxLevel();
  // Whether the board holds the items of an order (lines of one id add up).
  bool BoardHoldsConditions(const GameTask& gameTask) const;
  // Takes the items of an order's lines off the board (a random matching item
  // each), touching no task list; false, taking nothing, when the board lacks one.
  bool TakeOrderItems(const GameTask& gameTask);

  // --- load, save, version ----------------------------------------------------
  void LoadData(bool loadSceneDeco);
  void PrepareGameData();
  void LoadLocalData();
  void CheckDataValid();
  void ResetGameDataFromBackUp();
  void ResetData();
  void SaveData(bool postData);
  void LoadVersiondata();
  void GetRemoteCMP();
  bool CheckVersion() const;
  GameData* GetGameData() { return gameData.get(); }
  void SetGameData(std::unique_ptr<GameData> gd) { gameData = std::move(gd); }
  // False when the last SaveData could not write "data.dat".
  bool LastSaveSucceeded() const { return lastSaveOk_; }

  // Each second of the main clock (and of the small board's) runs the cloud-post timer.
  void OnTick() override;
  void OnAddTime(int) override {}

 protected:
  void OnRegistration() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // MiniITimer's operations, reached through the small-board clock.
  class MiniTick final : public MiniITimer {
   public:
    explicit MiniTick(DataController& owner) : owner_(owner) {}
    void OnTick() override;
    void OnAddTime(int) override {}

   private:
    DataController& owner_;
  };
  void EnsurePaths();
  void EnsureGameData();
  bool RestoreFromBackUp();  // true when the backup was restored, false for a new game
  // Keeps the save files that could not be read under a name that says so,
  // before a new game is written over them.
  void SetAsideUnreadable(bool backUpUnreadable);
  void CreditEnergyWhileClosed();
  void RunDailySetUp();
  bool PassPerkOwned();
  std::vector<IngameItemData>& Board(bool isMini);
  const std::vector<IngameItemData>& Board(bool isMini) const;

  void WriteSave();

  bool lastSaveOk_ = true;
  std::uint64_t saveWrite_ = 0;      // the save's place among the writes that wait for a frame's end
  bool dataFileUnreadable_ = false;  // this start's data.dat did not decode
  MiniTick miniTick_{*this};
};

}  // namespace mk
