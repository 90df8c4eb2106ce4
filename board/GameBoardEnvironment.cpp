/*
 * Connects the board's rules to the running game by passing each request on to the data store, a
 * timer, audio, the message bus, the hub or a live-event service. The mini_ flag steers it: it
 * picks the clock, the bubble list and the discovery reward, and shuts the small board out of
 * several event features. Audio, the bus, the hub and notifications are looked up on each call and
 * skipped when absent. Balances and lists live in the store, so nothing is cached here.
 */
#include "board/GameBoardEnvironment.h"

#include <algorithm>

#include "board/BoardRules.h"
#include "core/audio/AudioController.h"
#include "core/data/IntroductionIds.h"
#include "core/messaging/MessageManager.h"
#include "core/notifications/PushNotificationController.h"
#include "core/services/LiveEventService.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "monetization/offers/HourglassCanvas.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "ui/hub/UIController.h"

namespace mk {

namespace {

DataController& Store() { return *DataController::Instance(); }
BoardEventService& Events() { return Service<BoardEventService>::Get(); }

// The flag belongs to the caller and is set on the first call, so each message is logged once
// however often the player triggers it.
void LogOnce(bool& done, const char* what) {
  if (!done) engine::Log::Info("board: {} is not wired yet", what);
  done = true;
}

}  // namespace

// Each board reads its own timer. When that timer does not exist, the time comes from ToolHelper;
// the small board does not fall back to the main board's timer.
double GameBoardEnvironment::Now() {
  if (mini_) {
    if (auto* clock = MiniGlobalTimer::Instance()) return clock->GetUnixTimeStampNow();
  } else if (auto* clock = GlobalTimer::Instance()) {
    return clock->GetUnixTimeStampNow();
  }
  return ToolHelper::ConvertToUnixTimeNow();
}
int GameBoardEnvironment::RandomInt(int min, int max) { return engine::Random::Range(min, max); }
float GameBoardEnvironment::RandomValue() { return engine::Random::Value(); }

const ItemDataBase* GameBoardEnvironment::GetItemDataBase(const std::string& id) {
  return Store().GetItemDataBase(id);
}
const DoubleBubbleConfig& GameBoardEnvironment::BubbleConfig() { return Store().DoubleBubbleConfig; }

// The energy of producer taps. The shell's energy service takes these over.
int GameBoardEnvironment::Energy() { return Store().Energy(); }
bool GameBoardEnvironment::IsUnlimitedEnergy() { return Store().IsUnlimitedEnergy(); }
// Takes one unit without looking at the balance or at unlimited energy, so that decision is left
// to the caller.
void GameBoardEnvironment::SpendEnergy() { Store().AddEnergy(-1, true); }
void GameBoardEnvironment::AddEnergy(int amount) { Store().AddEnergy(amount, true); }
void GameBoardEnvironment::AddUnlimitedEnergy(int minutes) { Store().AddUnlimitedEnergy(minutes); }

int GameBoardEnvironment::Gold() { return Store().Gold(); }
void GameBoardEnvironment::SetGold(int value) { Store().SetGold(value); }
int GameBoardEnvironment::Gem() { return Store().Gem(); }
void GameBoardEnvironment::SetGem(int value) { Store().SetGem(value); }
int GameBoardEnvironment::PlayerLevel() { return Store().Level(); }
// The unlock level itself counts: with UnlockLevelID at 5, a level 5 player gets bubbles and a
// level 4 player does not.
bool GameBoardEnvironment::CanDropBubble() {
  return Store().Level() >= Store().DoubleBubbleConfig.UnlockLevelID;
}
void GameBoardEnvironment::Save() { Store().SaveData(false); }
bool GameBoardEnvironment::IsDoneTutorial(const std::string& id) { return Store().IsDoneTutorial(id); }

void GameBoardEnvironment::PlaySound(const std::string& name) {
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay(name);
}
void GameBoardEnvironment::Send(const Message& message) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(message);
}

// The two boards keep separate bubble lists. This and the three methods below must choose by the
// same flag, or an id added to one list would be looked up or removed in the other.
bool GameBoardEnvironment::IsContainInListBubbleID(const std::string& id) {
  return mini_ ? Store().IsContainInListMiniBubbleID(id) : Store().IsContainInListBubbleID(id);
}
void GameBoardEnvironment::AddListBubbleID(const std::string& id) {
  mini_ ? Store().AddListMiniBubbleID(id) : Store().AddListBubbleID(id);
}
void GameBoardEnvironment::RemoveListBubbleID(const std::string& id) {
  mini_ ? Store().RemoveListMiniBubbleID(id) : Store().RemoveListBubbleID(id);
}
void GameBoardEnvironment::ClearListBubbleID() {
  (mini_ ? Store().listMiniBubbleID : Store().listBubbleID).clear();
}

// Empty when the game data is not there.
std::string GameBoardEnvironment::CurrentUnlockChest() {
  auto* data = Store().GetGameData();
  return data ? data->CurrentUnlockChest : std::string();
}
void GameBoardEnvironment::SetCurrentUnlockChest(const std::string& instanceId) {
  Store().SetCurrentUnlockChest(instanceId);
}

// Looks only for a condition whose key equals the id; how much of it is already fulfilled plays no
// part.
bool GameBoardEnvironment::TaskConditionContainItem(const std::string& itemId) {
  for (const auto& task : Store().ListGameCurrentTasks) {
    for (const auto& condition : task.CompleteCondition) {
      if (condition.Key == itemId) return true;
    }
  }
  return false;
}
bool GameBoardEnvironment::DailyTaskConditionContainItem(const std::string& itemId) {
  return Service<DailyOrdersService>::Get().DailyTaskConditionContainItem(itemId);
}
bool GameBoardEnvironment::MainTaskRequiresTypeForBubble(int itemTypeId) {
  return Service<DailyOrdersService>::Get().IsMainTaskRequiredItemTypeIDForBubble(itemTypeId);
}
std::vector<int> GameBoardEnvironment::GetListLinkedItemTypeID(int itemTypeId) {
  return Store().GetListLinkedItemTypeID(itemTypeId);
}

// Zero on the small board, and on the main board until the pass introduction is done.
// AddPassTickets below has no such check, so the room should be asked for first.
int GameBoardEnvironment::PassTicketRoom() {
  if (mini_ || !Store().IsDoneTutorial(IntroductionIds::ShowEventPass2)) return 0;
  return Events().PassTicketRoom();
}
void GameBoardEnvironment::AddPassTickets(int tickets) { Events().AddPassTickets(tickets); }

void GameBoardEnvironment::OnRankItemMerged(const IngameItemData& dragged, const IngameItemData& target,
                                            IngameItemData& result, const ItemDataBase*) {
  // The ticketed sources score for the rank event's round; the result's own
  // ticket is rolled when the board adds it.
  if (mini_) return;
  // The score comes from the two merged items; the result only lends its Point to the report. A
  // score of zero or less is not reported.
  const int amount = Events().RankMergeScore(dragged, target);
  if (amount > 0) {
    Events().OnRankScoreGained(amount, result.Point);
  }
}
// With no active rank event the record is left untouched, so an earlier mark stays. During an
// event the mark is always rewritten: a null kind clears it without drawing a random number.
void GameBoardEnvironment::MarkRankItem(IngameItemData& record, const ItemDataBase* kind) {
  if (mini_ || !Events().IsRankActive()) return;
  record.IsHaveItemRank = kind && Events().RollRankTicket(kind->ItemTypeID, RandomValue());
}

// The small board gets -1 without the service being asked. The three methods that follow do not
// check the board.
int GameBoardEnvironment::MergeEventTicketChance() { return mini_ ? -1 : Events().MergeEventTicketChance(); }
int GameBoardEnvironment::MergeEventTapCount() { return Events().MergeEventTapCount(); }
void GameBoardEnvironment::SetMergeEventTapCount(int taps) { Events().SetMergeEventTapCount(taps); }
void GameBoardEnvironment::AddMergeEventTicket() { Events().AddMergeEventTicket(); }

void GameBoardEnvironment::ShowBuyEnergy() {
  if (auto* hub = UIController::Current()) {
    hub->ShowBuyEnergy();
    return;
  }
  // Static, so it is shared by every environment object and the line appears once per run.
  static bool logged = false;
  LogOnce(logged, "the energy purchase");
}
void GameBoardEnvironment::ShowOfferHourglass() {
  if (mini_) return;
  // A player stuck waiting for producers is offered the hourglass pack.
  if (!engine::SceneManager::FindObjectOfType<HourglassCanvas>()) HourglassCanvas::Spawn();
}
void GameBoardEnvironment::OnShowInfo(const IngameItemData* record) {
  // The small board feeds no selected-item bar: its bubbles have the event panel's popup.
  if (mini_) {
    Events().OnMiniSelect(record);
    return;
  }
  // The hub forwards the main board's selection to the selected-item bar.
  if (auto* hub = UIController::Current()) hub->OnShowInfo(record);
}
// A level without a row gives an empty list. The rewards are returned as a copy, so callers may
// change them freely.
std::vector<KeyValue> GameBoardEnvironment::MiniDropRewards(int level) {
  const MiniDropItem* row = Store().GetMiniDropItem(level);
  return row ? row->Rewards : std::vector<KeyValue>{};
}
void GameBoardEnvironment::OnMiniMergeLevel(int level) {
  if (mini_) Events().OnMiniMergeLevel(level);
}
void GameBoardEnvironment::OnDiscovered(const std::string& itemId, int level) {
  // Each board has its own discovery rewards, so a small-board item must not be claimed through
  // the main list.
  mini_ ? Store().CheckGetMiniReward(itemId, level) : Store().CheckGetReward(itemId, level);
}
// Not tied to the main board: merges reported by either environment add to the same mission, as
// time skips do below.
void GameBoardEnvironment::OnMergeMission() {
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(4, 1);
}
void GameBoardEnvironment::OnTimeSkipUsed() {
  Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(8, 1);
}

void GameBoardEnvironment::OnProducerChargeChanged() {
  if (mini_) return;
  // Only a controller that already exists is told; a charge change does nothing when there is
  // none.
  if (auto* notices = PushNotificationController::Existing()) notices->ReSetNoti_ItemRecharged();
}

}  // namespace mk
