/*
 * Lookups hand out pointers into the store's own vectors, null when nothing matches, so a caller
 * must not hold one across a change to that vector. The item, level and max-level tables are read
 * from the Firebase service at the first lookup; the other lists are searched as they stand.
 * Discoveries and tutorials are written into gameData, created blank when absent, while const
 * readers treat a missing record as nothing found. The two clocks' ticks share the flag
 * shouldPostData but keep a time stamp each.
 */
#include "core/store/DataController.h"

// The data store's life in the scene, its table lookups, discoveries and
// tutorials, the version test and the cloud-post timer. Currencies and energy,
// the board and inventory records, the orders, the save and restore and the
// load sequence each have their own DataController*.cpp.

#include <algorithm>
#include <cstdint>

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/services/HubServices.h"
#include "core/store/PreferenceKeys.h"
#include "core/store/SaveFile.h"
#include "core/tables/TableKeys.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/WriteBehind.h"

namespace mk {

// The two arrays pair by index: Start finds the language name here and stores the code at the same
// place, so "German" at index 3 gives "DE". An entry added or moved in one must be added or moved
// in the other.
const std::array<const char*, 12> DataController::LANGUAGE = {
    "English", "French", "Indonesian", "German",  "Spanish",    "Italian",
    "Chinese", "Korean", "Japanese",   "Russian", "Portuguese", "Vietnamese"};
const std::array<const char*, 12> DataController::LANGUAGE_CODE = {"EN", "FR", "ID", "DE", "ES", "IT",
                                                                   "CN", "KR", "JP", "RU", "PT", "VN"};

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }

// Gives a plain pointer instead of an iterator, so "not found" can be null. The return type takes
// its constness from the list, which is why the const methods get pointers to const rows.
template <class List, class Pred>
auto FindIn(List& list, Pred pred) -> decltype(&*list.begin()) {
  auto it = std::find_if(list.begin(), list.end(), pred);
  return it == list.end() ? nullptr : &*it;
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

// Both post stamps start at the current time, so the first post waits out a full interval instead
// of measuring from 0.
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
  // A code already stored is kept. A language that is not in LANGUAGE leaves the key unset, so the
  // next start tries again.
  if (!Prefs().HasKey(PreferenceKeys::language_code)) {
    const std::string name = engine::Localization::Current().CurrentLanguage();
    for (std::size_t i = 0; i < LANGUAGE.size(); ++i) {
      if (name == LANGUAGE[i]) Prefs().SetString(PreferenceKeys::language_code, LANGUAGE_CODE[i]);
    }
  }
}

void DataController::OnDestroy() {
  if (auto* clock = MiniGlobalTimer::Instance()) clock->UnSubcribeImmortalTimer(&miniTick_);
  if (saveWrite_ != 0) {
    // A save still waiting for the frame's end is written now, because once unregistered it would
    // not run. The id 0 stands for no registration.
    if (engine::WriteBehind::Waiting(saveWrite_)) WriteSave();
    engine::WriteBehind::Unregister(saveWrite_);
    saveWrite_ = 0;
  }
}

void DataController::EnsurePaths() {
  // A filled dataPath marks the work as done, so the paths and KEY are taken once and a later
  // change of the setting goes unnoticed.
  if (!dataPath.empty()) return;
  dataPath = engine::DataFolder::File(std::string(SaveFile::kDataFile)).string();
  dataPathBackUp = engine::DataFolder::File(std::string(SaveFile::kBackUpFile)).string();
  KEY = engine::Settings::Current().GetString("save.key");
  // The application refuses an empty key at start; a test that forgets one gets no save.
  if (KEY.empty()) engine::Log::Error("the setting save.key is empty: the save cannot be scrambled");
}

void DataController::EnsureGameData() {
  // An existing record is left untouched. Methods that write call this before they dereference
  // gameData; const methods cannot, and test for null instead.
  if (!gameData) gameData = std::make_unique<GameData>();
}

// --- tables ---------------------------------------------------------------------------

const ItemDataBase* DataController::GetItemDataBase(const std::string& ID) {
  // An empty vector means "not read yet", so a table that came back empty is read again at the
  // next lookup.
  if (ItemDataBases.empty()) {
    ItemDataBases = FirebaseServiceController::Instance()->Read(TableKeys::Item_Data);
  }
  return FindIn(ItemDataBases, [&](const ItemDataBase& row) { return row.ID == ID; });
}

const PlayerLevelData* DataController::GetPlayerLevelData(int Level) {
  if (PlayerLevelDatas.empty()) {
    PlayerLevelDatas = FirebaseServiceController::Instance()->Read(TableKeys::Level_Data);
  }
  return FindIn(PlayerLevelDatas, [&](const PlayerLevelData& row) { return row.Level == Level; });
}

const KeyValueMaxLevel* DataController::GetInfoMaxLevel(int ID) {
  if (ListInfoMaxLevel.empty()) {
    ListInfoMaxLevel = FirebaseServiceController::Instance()->Read(TableKeys::Info_Max_Level);
  }
  return FindIn(ListInfoMaxLevel, [&](const KeyValueMaxLevel& row) {
    // A key that throws on conversion counts as no match, so one bad row does not hide the rows
    // after it.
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
  // The row is chosen by the saved Day, so the result changes with the record, and a Day without a
  // row gives null.
  return FindIn(MilestonesDatas, [&](const MilestonesData& row) { return row.ID == gameData->Day; });
}

std::vector<int> DataController::GetListLinkedItemTypeID(int ItemTypeID) const {
  std::vector<int> keys;
  // This is a reverse lookup: the type is compared with each entry's value and the keys are
  // collected. With the pairs 5 to 9 and 7 to 9, asking for 9 gives 5 and 7. Entries that do not
  // convert are skipped.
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
  // Reaching the row's Exp exactly is enough: 100 of 100 gives true. A level without a row can
  // never be left this way.
  return level && EXP() >= level->Exp;
}

// --- discovery, tutorials, orders -------------------------------------------------------

void DataController::CheckGetReward(const std::string& ItemID, int Level) {
  EnsureGameData();
  auto& found = gameData->ListDiscoveryID;
  if (std::find(DiscoveryList.begin(), DiscoveryList.end(), ItemID) == DiscoveryList.end()) return;
  if (std::find(found.begin(), found.end(), ItemID) != found.end()) return;
  // Recorded before the reward is shown, so another call for the same item, even one made during
  // the showing, stops at the check above. Nothing is saved here; the caller must do that.
  found.push_back(ItemID);
  Service<DiscoveryRewardService>::Get().ShowDiscoveryReward(ItemID, Level);
}

// Follows the same steps as CheckGetReward on lists of its own, so a find on one side does not use
// up the other.
void DataController::CheckGetMiniReward(const std::string& ItemID, int Level) {
  EnsureGameData();
  auto& found = gameData->ListMiniDiscoveryID;
  if (std::find(MiniDiscoveryList.begin(), MiniDiscoveryList.end(), ItemID) == MiniDiscoveryList.end())
    return;
  if (std::find(found.begin(), found.end(), ItemID) != found.end()) return;
  found.push_back(ItemID);
  Service<DiscoveryRewardService>::Get().ShowMiniDiscoveryReward(ItemID, Level);
}

bool DataController::IsDoneTutorial(const std::string& TutID) const {
  return gameData && std::find(gameData->Tutorials.begin(), gameData->Tutorials.end(), TutID) !=
                         gameData->Tutorials.end();
}

void DataController::AddDoneTutorial(const std::string& tutID) {
  // A repeated call adds no second entry and causes no save. A new entry is saved at once, unlike
  // a discovery.
  if (IsDoneTutorial(tutID)) return;
  EnsureGameData();
  gameData->Tutorials.push_back(tutID);
  SaveData(false);
}

// --- version and the post timer ---------------------------------------------------------

void DataController::LoadVersiondata() {
  // CheckVersion compares with this stored copy and fetches nothing itself.
  version = FirebaseServiceController::Instance()->Read(TableKeys::version_data);
}

void DataController::GetRemoteCMP() {
  remoteCMP = FirebaseServiceController::Instance()->Read(TableKeys::remote_CMP);
}

namespace {
std::vector<std::string> SplitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = text.find('.', start);
    // Without a further dot the length is far too large, and substr cuts it to the rest of the
    // text. Empty parts are kept: "1..2" gives three parts, and an empty text gives one empty
    // part.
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
    // The whole part must be a number: "3b" converts to 3 but uses one character of two, so it
    // reads as 0. Empty or overflowing parts throw and also give 0.
    return used == parts[i].size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

// True when the installed version is at least the remote one. The first differing part decides,
// compared as a number: remote "1.10" against installed "1.9" gives 10 against 9, so false.
// Installed parts beyond the remote's length are not looked at.
bool DataController::CheckVersion() const {
  const auto remote = SplitDots(version.androidVersion);
  const auto installed = SplitDots(installedVersion);
  for (std::size_t i = 0; i < remote.size(); ++i) {
    // An empty remote part demands nothing, so an empty remote version lets every installed
    // version pass.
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
  // The flag stays set when the interval is not over, so an early request waits for a later tick.
  // Exactly 15 seconds is still too soon.
  if (now - postDataTimeStamp <= kPostIntervalSeconds) return;
  shouldPostData = false;
  postDataTimeStamp = now;
  engine::Log::Debug("post data");
}

// Measures with its own clock and stamp but clears the shared flag, so whichever tick gets through
// first uses up the request for both.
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
