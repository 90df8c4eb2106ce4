#include "core/store/DataController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/services/BoardServices.h"
#include "core/services/HubServices.h"
#include "core/services/LiveEventService.h"
#include "core/services/ProgressionServices.h"
#include "core/store/PreferenceKeys.h"
#include "core/store/SaveFile.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/JsonMapping.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace mk {

const std::array<const char*, 12> DataController::LANGUAGE = {
    "English", "French", "Indonesian", "German", "Spanish", "Italian",
    "Chinese", "Korean", "Japanese",   "Russian", "Portuguese", "Vietnamese"};
const std::array<const char*, 12> DataController::LANGUAGE_CODE = {"EN", "FR", "ID", "DE", "ES", "IT",
                                                                   "CN", "KR", "JP", "RU", "PT", "VN"};

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
double Now() { return ToolHelper::ConvertToUnixTimeNow(); }

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

template <class List, class Pred>
auto FindIn(List& list, Pred pred) -> decltype(&*list.begin()) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  return it == list.end() ? nullptr : &*it;
}

bool SameInstance(const IngameItemData& a, const IngameItemData& b) { return a.InstanceID == b.InstanceID; }

void EraseInstance(std::vector<IngameItemData>& list, const IngameItemData& iid) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return SameInstance(item, iid); });
  if (it != list.end()) list.erase(it);
}

}  // namespace

// --- lifecycle -------------------------------------------------------------------

void DataController::OnRegistration() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  CanDropBubble = false;
  Prefs().SetInt(PreferenceKeys::should_show_top_notification, 1);
  Prefs().SetInt(PreferenceKeys::should_play_hello, 1);
  Prefs().SetInt(PreferenceKeys::should_open_starter, 1);
  engine::Application::Current().targetFrameRate = 60;
}

void DataController::Start() {
  Prefs().SetInt(PreferenceKeys::First_Play, 1);
  EnsurePaths();
  if (auto* clock = GlobalTimer::Instance()) {
    clock->SubcribeImmortalTimer(this);
    postDataTimeStamp = clock->GetUnixTimeStampNow();
  }
  if (auto* clock = MiniGlobalTimer::Instance()) {
    clock->SubcribeImmortalTimer(&miniTick_);
    postMiniDataTimeStamp = clock->GetUnixTimeStampNow();
  }
  listBubbleID.clear();
  listMiniBubbleID.clear();
  FirstCheckOpen = true;
  if (!Prefs().HasKey(PreferenceKeys::language_code)) {
    const std::string name = engine::Localization::Current().CurrentLanguage();
    for (std::size_t i = 0; i < LANGUAGE.size(); ++i) {
      if (name == LANGUAGE[i]) Prefs().SetString(PreferenceKeys::language_code, LANGUAGE_CODE[i]);
    }
  }
}

void DataController::OnDestroy() {
  if (auto* clock = MiniGlobalTimer::Instance()) clock->UnSubcribeImmortalTimer(&miniTick_);
}

void DataController::EnsurePaths() {
  if (!dataPath.empty()) return;
  dataPath = engine::DataFolder::File(std::string(SaveFile::kDataFile)).string();
  dataPathBackUp = engine::DataFolder::File(std::string(SaveFile::kBackUpFile)).string();
  KEY = engine::Settings::Current().GetString("save.key");
  // The application refuses an empty key at start; a test that forgets one gets no save.
  if (KEY.empty()) engine::Log::Error("the setting save.key is empty: the save cannot be scrambled");
}

void DataController::EnsureGameData() {
  if (!gameData) gameData = std::make_unique<GameData>();
}

// --- currencies, level, energy ---------------------------------------------------------

Collectible& DataController::GetCollectibleById(int id) {
  EnsureGameData();
  auto& list = gameData->collectibles;
  if (auto* found = FindIn(list, [id](const Collectible& c) { return c.id == id; })) return *found;
  list.emplace_back(id, 0);
  return list.back();
}

int DataController::Gold() { return GetCollectibleById(COIN_ID).amount; }
void DataController::SetGold(int value) { GetCollectibleById(COIN_ID).amount = value; }
int DataController::Gem() { return GetCollectibleById(GEM_ID).amount; }
void DataController::SetGem(int value) { GetCollectibleById(GEM_ID).amount = value; }
int DataController::EXP() { return GetCollectibleById(EXP_ID).amount; }
void DataController::SetEXP(int value) { GetCollectibleById(EXP_ID).amount = value; }
int DataController::Energy() { return GetCollectibleById(ENERGY_ID).amount; }

bool DataController::PassPerkOwned() {
  auto& events = Service<LiveEventService>::Get();
  const bool orderPassPerk = Prefs().GetInt(LiveEventService::kBuyPackKey, 0) == 1 && events.CanDisPlayPackAfterOpen() &&
                             IsDoneTutorial("ShowEventPass") && Prefs().GetInt(LiveEventService::VipItemStatusKey(0), 0) == 2;
  const bool mergePassPerk = events.IsBuyPackSuper() && events.CanDisplayEventPass() &&
                             IsDoneTutorial("ShowEventPass2");
  return orderPassPerk || mergePassPerk;
}

int DataController::EnergyCap() { return PassPerkOwned() ? ENERGY_MAX_EVENT_PASS : ENERGY_MAX; }

void DataController::SetEnergy(int value) {
  const int cap = EnergyCap();
  auto& energy = GetCollectibleById(ENERGY_ID);
  // Regeneration counts from the moment energy leaves the full mark, also when
  // rewards had lifted it above the cap.
  if (value < cap && energy.amount >= cap) gameData->EnergyTimeStamp = Now();
  energy.amount = value;
}

void DataController::AddEnergy(int value, bool UpdateUI) {
  if (value < 0 && IsUnlimitedEnergy()) value = 0;
  SetEnergy(Energy() + value);
  if (UpdateUI) Announce();
  if (value < 0) Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(3, 1);
}

int DataController::CalculateTimePassUnlimitedEnergy() {
  EnsureGameData();
  const double elapsed = Now() - gameData->unlimitedEnergyTimeStamp;
  // A stored stamp far in the past (or no number at all) must not overflow the count.
  if (!(elapsed > 0)) return 0;
  return elapsed >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(elapsed);
}

bool DataController::IsUnlimitedEnergy() {
  EnsureGameData();
  return std::int64_t{gameData->unlimitedEnergyTime} - CalculateTimePassUnlimitedEnergy() > 0;
}

void DataController::AddUnlimitedEnergy(int minutes) {
  EnsureGameData();
  // Settle the time already used, restart the stamp, then add the new minutes.
  if (gameData->unlimitedEnergyTime > 0) {
    gameData->unlimitedEnergyTime = static_cast<int>(std::max<std::int64_t>(
        0, std::int64_t{gameData->unlimitedEnergyTime} - CalculateTimePassUnlimitedEnergy()));
  }
  gameData->unlimitedEnergyTimeStamp = Now();
  // The stored duration comes from the save: the sum saturates rather than overflows.
  const std::int64_t total = std::int64_t{gameData->unlimitedEnergyTime} + std::int64_t{minutes} * 60;
  gameData->unlimitedEnergyTime = static_cast<int>(
      std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int DataController::UnlimitedEnergyDuration() {
  EnsureGameData();
  return gameData->unlimitedEnergyTime;
}
void DataController::SetUnlimitedEnergyDuration(int value) {
  EnsureGameData();
  gameData->unlimitedEnergyTime = std::max(value, 0);
}
double DataController::UnlimitedEnergyTimeStamp() {
  EnsureGameData();
  return gameData->unlimitedEnergyTimeStamp;
}
void DataController::SetUnlimitedEnergyTimeStamp(double value) {
  EnsureGameData();
  gameData->unlimitedEnergyTimeStamp = value;
}

int DataController::Level() {
  EnsureGameData();
  return gameData->Level;
}

void DataController::SetLevel(int value) {
  EnsureGameData();
  gameData->Level = value;
  Service<DailyOrdersService>::Get().CheckNewDailyUnlock(value);
  if (Prefs().GetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, 1) < value) {
    Prefs().SetInt(PreferenceKeys::CURRENT_PLAYER_LEVEL, value);
    Prefs().Save();
  }
}

int DataController::AmountIAP() {
  EnsureGameData();
  return gameData->AmountIAP;
}
void DataController::SetAmountIAP(int value) {
  EnsureGameData();
  gameData->AmountIAP = value;
}

// --- tables ---------------------------------------------------------------------------

const ItemDataBase* DataController::GetItemDataBase(const std::string& ID) {
  if (ItemDataBases.empty()) {
    ItemDataBases = FirebaseServiceController::Instance()->ReadMapped<std::vector<ItemDataBase>>("Item_Data");
  }
  return FindIn(ItemDataBases, [&](const ItemDataBase& row) { return row.ID == ID; });
}

const PlayerLevelData* DataController::GetPlayerLevelData(int Level) {
  if (PlayerLevelDatas.empty()) {
    PlayerLevelDatas = FirebaseServiceController::Instance()->ReadMapped<std::vector<PlayerLevelData>>("Level_Data");
  }
  return FindIn(PlayerLevelDatas, [&](const PlayerLevelData& row) { return row.Level == Level; });
}

const KeyValueMaxLevel* DataController::GetInfoMaxLevel(int ID) {
  if (ListInfoMaxLevel.empty()) {
    ListInfoMaxLevel =
        FirebaseServiceController::Instance()->ReadMapped<std::vector<KeyValueMaxLevel>>("Info_Max_Level");
  }
  return FindIn(ListInfoMaxLevel, [&](const KeyValueMaxLevel& row) {
    try {
      return row.GetKeyToInt() == ID;
    } catch (const std::exception&) {
      return false;
    }
  });
}

const GameTask* DataController::GetGameTaskData(const std::string& GameTaskID) const {
  return FindIn(ListGameTasks, [&](const GameTask& row) { return row.TaskID == GameTaskID; });
}
const GameTask* DataController::GetCurrentTaskData(const std::string& GameTaskID) const {
  return FindIn(ListGameCurrentTasks, [&](const GameTask& row) { return row.TaskID == GameTaskID; });
}
const DiscoveryReward* DataController::GetDiscoveryReward(int Level) const {
  return FindIn(DiscoveryRewards, [&](const DiscoveryReward& row) { return row.Level == Level; });
}
const MiniDiscoveryReward* DataController::GetMiniDiscoveryReward(int Level) const {
  return FindIn(MiniDiscoveryRewards, [&](const MiniDiscoveryReward& row) { return row.Level == Level; });
}
const MiniDropItem* DataController::GetMiniDropItem(int Level) const {
  return FindIn(MiniDropItems, [&](const MiniDropItem& row) { return row.Level == Level; });
}
const MilestonesData* DataController::GetCurrentMilestonesData() const {
  if (!gameData) return nullptr;
  return FindIn(MilestonesDatas, [&](const MilestonesData& row) { return row.ID == gameData->Day; });
}

std::vector<int> DataController::GetListLinkedItemTypeID(int ItemTypeID) const {
  std::vector<int> keys;
  for (const auto& entry : DoubleBubbleConfig.LinkedItemTypeID) {
    try {
      if (entry.GetValueToInt() == ItemTypeID) keys.push_back(entry.GetKeyToInt());
    } catch (const std::exception&) {
    }
  }
  return keys;
}

bool DataController::CanLevelUp() {
  const auto* level = GetPlayerLevelData(Level());
  return level && EXP() >= level->Exp;
}

// --- board and inventory records ----------------------------------------------------------

std::vector<IngameItemData>& DataController::Board(bool isMini) {
  EnsureGameData();
  return isMini ? gameData->IIDOnBoard_Mini : gameData->IIDOnBoard;
}
const std::vector<IngameItemData>& DataController::Board(bool isMini) const {
  static const std::vector<IngameItemData> kEmpty;
  if (!gameData) return kEmpty;
  return isMini ? gameData->IIDOnBoard_Mini : gameData->IIDOnBoard;
}

void DataController::RemoveIngameItemData(const IngameItemData& iid, bool isMini) { EraseInstance(Board(isMini), iid); }

int DataController::CountItem(const std::string& ItemID, bool isMini) const {
  const auto& board = Board(isMini);
  return static_cast<int>(std::count_if(board.begin(), board.end(), [&](const IngameItemData& item) {
    return item.ID == ItemID && item.ITEM_STATUS == ITEM_STATUS::NONE;
  }));
}

IngameItemData* DataController::GetRandomIngameItemData(const std::string& ID, bool isMini) {
  std::vector<IngameItemData*> matches;
  for (auto& item : Board(isMini)) {
    if (item.ID == ID && item.ITEM_STATUS == ITEM_STATUS::NONE) matches.push_back(&item);
  }
  return ToolHelper::GetRandomInList(matches);
}

bool DataController::CanPutItemInInventory() const {
  return gameData && static_cast<int>(gameData->IIDInInventory.size()) < gameData->InventorySlot;
}

std::string DataController::GetAmountItemInventory() const {
  if (!gameData) return "0/0";
  return std::to_string(gameData->IIDInInventory.size()) + "/" + std::to_string(gameData->InventorySlot);
}

int DataController::GetItemValue(const IngameItemData& iid) {
  const auto* row = GetItemDataBase(iid.ID);
  return row ? row->ItemTypeID * 1000 + row->ItemLevel : 0;
}

void DataController::AddItemInventory(const IngameItemData& iid) {
  EnsureGameData();
  auto& inventory = gameData->IIDInInventory;
  inventory.push_back(iid);
  // Pairwise exchange: ascending by value, equal values never swap.
  for (std::size_t i = 0; i < inventory.size(); ++i) {
    for (std::size_t j = i + 1; j < inventory.size(); ++j) {
      if (GetItemValue(inventory[j]) < GetItemValue(inventory[i])) std::swap(inventory[i], inventory[j]);
    }
  }
}

void DataController::RemoveItemInventory(const IngameItemData& iid) {
  EnsureGameData();
  EraseInstance(gameData->IIDInInventory, iid);
}

int DataController::CountItemInQueue() const { return gameData ? static_cast<int>(gameData->ListItemInQueue.size()) : 0; }

void DataController::AddItemInQueue(const IngameItemData& iid, bool autoInit) {
  EnsureGameData();
  gameData->ListItemInQueue.push_back(iid);
  if (!autoInit) return;
  auto& board = Service<BoardScreenService>::Get();
  if (board.HasMainBoardScreen()) board.InitInQueueItem();
}

void DataController::RemoveItemInQueue(const IngameItemData& iid) {
  EnsureGameData();
  EraseInstance(gameData->ListItemInQueue, iid);
  auto& board = Service<BoardScreenService>::Get();
  if (board.HasMainBoardScreen()) board.InitInQueueItem();
}

namespace {
int UnlockLevelOf(const std::vector<KeyValue>& list, int ID) {
  for (const auto& entry : list) {
    try {
      if (entry.GetKeyToInt() == ID) return entry.GetValueToInt();
    } catch (const std::exception&) {
    }
  }
  return 0;
}
}  // namespace

int DataController::GetCurrentUnlockItemLevel(int ID) const {
  return gameData ? UnlockLevelOf(gameData->CurrentUnlockItemLevel, ID) : 0;
}
int DataController::GetCurrentUnlockItemLevel_Mini(int ID) const {
  return gameData ? UnlockLevelOf(gameData->CurrentUnlockItemLevel_Mini, ID) : 0;
}

void DataController::SetCurrentUnlockChest(const std::string& InstanceID) {
  EnsureGameData();
  gameData->CurrentUnlockChest = InstanceID;
}

void DataController::CheckCurrentUnlockChest(const std::string& InstanceID) {
  if (gameData && gameData->CurrentUnlockChest == InstanceID) SetCurrentUnlockChest("");
}

void DataController::RemoveListBubbleID(const std::string& ID) {
  if (auto it = std::find(listBubbleID.begin(), listBubbleID.end(), ID); it != listBubbleID.end()) listBubbleID.erase(it);
}
void DataController::RemoveListMiniBubbleID(const std::string& ID) {
  if (auto it = std::find(listMiniBubbleID.begin(), listMiniBubbleID.end(), ID); it != listMiniBubbleID.end()) {
    listMiniBubbleID.erase(it);
  }
}
bool DataController::IsContainInListBubbleID(const std::string& ID) const {
  return std::find(listBubbleID.begin(), listBubbleID.end(), ID) != listBubbleID.end();
}
bool DataController::IsContainInListMiniBubbleID(const std::string& ID) const {
  return std::find(listMiniBubbleID.begin(), listMiniBubbleID.end(), ID) != listMiniBubbleID.end();
}

bool DataController::CheckSaleItem(const std::string& id) const {
  for (int i = 0; i <= 5; ++i) {
    if (Prefs().GetString(PreferenceKeys::ActiveFreebies(i)) == id) return true;
  }
  return false;
}

// --- discovery, tutorials, orders -------------------------------------------------------

void DataController::CheckGetReward(const std::string& ItemID, int Level) {
  EnsureGameData();
  auto& found = gameData->ListDiscoveryID;
  if (std::find(DiscoveryList.begin(), DiscoveryList.end(), ItemID) == DiscoveryList.end()) return;
  if (std::find(found.begin(), found.end(), ItemID) != found.end()) return;
  found.push_back(ItemID);
  Service<DiscoveryRewardService>::Get().ShowDiscoveryReward(ItemID, Level);
}

void DataController::CheckGetMiniReward(const std::string& ItemID, int Level) {
  EnsureGameData();
  auto& found = gameData->ListMiniDiscoveryID;
  if (std::find(MiniDiscoveryList.begin(), MiniDiscoveryList.end(), ItemID) == MiniDiscoveryList.end()) return;
  if (std::find(found.begin(), found.end(), ItemID) != found.end()) return;
  found.push_back(ItemID);
  Service<DiscoveryRewardService>::Get().ShowMiniDiscoveryReward(ItemID, Level);
}

bool DataController::IsDoneTutorial(const std::string& TutID) const {
  return gameData && std::find(gameData->Tutorials.begin(), gameData->Tutorials.end(), TutID) != gameData->Tutorials.end();
}

void DataController::AddDoneTutorial(const std::string& tutID) {
  if (IsDoneTutorial(tutID)) return;
  EnsureGameData();
  gameData->Tutorials.push_back(tutID);
  SaveData(false);
}



// --- version and the post timer ---------------------------------------------------------

void DataController::LoadVersiondata() { version = FirebaseServiceController::Instance()->ReadRecord<VersionApp>("version_data"); }

void DataController::GetRemoteCMP() { remoteCMP = FirebaseServiceController::Instance()->ReadRecord<RemoteCMP>("remote_CMP"); }

namespace {
std::vector<std::string> SplitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}
// A missing or unreadable part reads as 0.
long PartNumber(const std::vector<std::string>& parts, std::size_t i) {
  if (i >= parts.size()) return 0;
  try {
    std::size_t used = 0;
    const long value = std::stol(parts[i], &used);
    return used == parts[i].size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

bool DataController::CheckVersion() const {
  const auto remote = SplitDots(version.androidVersion);
  const auto installed = SplitDots(installedVersion);
  for (std::size_t i = 0; i < remote.size(); ++i) {
    if (remote[i].empty()) continue;
    const long remotePart = PartNumber(remote, i);
    const long installedPart = PartNumber(installed, i);
    if (remotePart != installedPart) return remotePart < installedPart;
  }
  return true;
}

void DataController::OnTick() {
  auto* clock = GlobalTimer::Instance();
  if (!shouldPostData || !clock) return;
  const double now = clock->GetUnixTimeStampNow();
  if (now - postDataTimeStamp <= kPostIntervalSeconds) return;
  shouldPostData = false;
  postDataTimeStamp = now;
  engine::Log::Debug("post data");
}

void DataController::MiniTick::OnTick() {
  auto* clock = MiniGlobalTimer::Instance();
  if (!owner_.shouldPostData || !clock) return;
  const double now = clock->GetUnixTimeStampNow();
  if (now - owner_.postMiniDataTimeStamp <= kPostIntervalSeconds) return;
  owner_.shouldPostData = false;
  owner_.postMiniDataTimeStamp = now;
  engine::Log::Debug("post data");
}

}  // namespace mk
