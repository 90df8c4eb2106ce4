/*
 * Puts LiveEventService and BoardEventService in front of the live events, so that a caller needs
 * just the interface and not the event headers. The methods forward to static functions of the
 * event classes or read the preference store directly; the two service objects hold no fields.
 * RegisterEventServices hands both objects to the Service registry, which must happen before a
 * caller asks for either. Where a write has a follow-up, the new value is stored first and the
 * dependent step runs after it.
 */
#include "events/EventServiceRegistration.h"

#include <algorithm>

#include "core/services/LiveEventService.h"
#include "events/EventPreferenceKeys.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/endless/EndlessEventServices.h"
#include "events/endless/EndlessOffer.h"
#include "events/merge/MergeEventServices.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/PassEventServices.h"
#include "events/pass/TaskTicketPass.h"
#include "events/rank/RankEventServices.h"
#include "events/rank/RankHud.h"
#include "events/spin/SpinEventServices.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

class LiveEvents final : public LiveEventService {
 public:
  void LoadEventTables() override {
    ConfigWrapperPassEvent::LoadConfig();
    ConfigWrapperItemEventEndless::LoadConfig();
    ConfigWrapperKeyEventEndless::LoadConfig();
    ConfigWrapperEventEndless::LoadConfig();
    ConfigWrapperItemEventPassController::LoadConfig();
    EventPassDataController::LoadDefaultEventPassData();
    ItemEventPassDataController::LoadDefaultItemEventPassData();
    EventRankDataController::LoadDefaultEventRankData();
    ItemEventRankDataController::LoadDefaultItemEventRanksData();
    ConfigWrapperRankEvent::LoadConfig();
    ConfigWrapperItemEventRank::LoadDefaultItemEventRanksData();
    ItemEventSpinDataController::LoadDefaultItemEventSpinsData();
    EventSpinDataController::LoadDefaultEventSpinData();
    ConfigWrapperMergeEvent::LoadConfig();
    ItemEventDailyRewardDataController::LoadDefaultItemEventDailyRewardsData();
    EventDailyRewardDataController::LoadDefaultEventDailyRewardData();
  }
  void SettleClaims() override {
    DailyRewardCalendar::SettleClaims();
    SpinWheel::SettleClaims();
    MergeTicketPass::SettleClaims();
    TaskTicketPass::SettleClaims();
    EndlessOffer::SettleClaims();
  }
  // Exactly 1 counts as bought; a key that was never written reads as 0, so not bought.
  bool TaskPassPackBought() override {
    return engine::PreferenceStore::Current().GetInt(EventPrefs::ep_BuyPack, 0) == 1;
  }
  bool TaskPassVipClaimed(int row) override {
    return engine::PreferenceStore::Current().GetInt(EventPrefs::vip_item_status(row), 0) == 2;
  }
  bool CanDisPlayPackAfterOpen() override { return EventPassController::CanDisPlayPackAfterOpen(); }
  bool IsBuyPackSuper() override { return DataWrapperPassEvent::IsBuyPackSuper(); }
  bool CanDisplayEventPass() override { return NewEventPassController::CanDisplayEventPass(); }
  int MergeTicket() override { return DataWrapperMergeEvent::Ticket(); }
  void SetMergeTicket(int value) override { DataWrapperMergeEvent::SetTicket(value); }
  int KeySpecial() override { return DataWrapperEventEndless::KeySpecial(); }
  // The endless milestone level follows every change of the keys.
  void SetKeySpecial(int value) override {
    // The count is stored first because the next call gets no argument and can only work from what
    // is already stored.
    DataWrapperEventEndless::SetKeySpecial(value);
    EventEndlessDataController::SetKeyEndless();
  }
};

class BoardEvents final : public BoardEventService {
 public:
  // Tickets the pass can still take: the last level's requirement less the tickets held, so 300
  // required and 290 held give 10, and 320 held give 0. A pass that can't be shown, or a table
  // without a usable last row, also gives 0.
  int PassTicketRoom() override {
    if (!NewEventPassController::CanDisplayEventPass()) return 0;
    const auto& levels = ConfigWrapperItemEventPassController::instance();
    const auto* last = levels.RowCount() > 0 ? levels.GetItemEventPassData(levels.RowCount() - 1) : nullptr;
    // The tests run in this order because reading a missing key or converting a non-number would
    // fail.
    if (!last || !last->contains("ticketRequire") || !(*last)["ticketRequire"].is_number_integer()) return 0;
    return std::max(0, (*last)["ticketRequire"].get<int>() - DataWrapperPassEvent::NewTicket());
  }
  void AddPassTickets(int tickets) override {
    DataWrapperPassEvent::SetNewTicket(DataWrapperPassEvent::NewTicket() + tickets);
    MergeTicketPass::SetupNewLevelAndTicket();
  }
  int RankMergeScore(const IngameItemData& dragged, const IngameItemData& target) override {
    return EventRank2TicketSystem::OnMergeItems(dragged, target);
  }
  bool IsRankActive() override { return EventRank2TicketSystem::IsEventRank2Active(); }
  bool RollRankTicket(int itemTypeId, float roll) override {
    return EventRank2TicketSystem::RollTicket(itemTypeId, roll);
  }
  // -1 means the event can't be shown. A negative configured percentage is raised to 0, so it
  // can't be mistaken for that.
  int MergeEventTicketChance() override {
    if (!EventMergeController::CanDisplayEventMerge()) return -1;
    return std::max(0, ConfigWrapperMergeEvent::GetPercentTicket());
  }
  int MergeEventTapCount() override { return DataWrapperMergeEvent::TicketClick(); }
  void SetMergeEventTapCount(int taps) override { DataWrapperMergeEvent::SetTicketClick(taps); }
  void AddMergeEventTicket() override {
    DataWrapperMergeEvent::SetTicket(DataWrapperMergeEvent::Ticket() + 1);
    // Runs after the ticket is stored, so a listener that reads the count sees the new one. With
    // no listener set, nothing is called.
    if (auto& earned = MergeEventBoardSeam::Current().onTicketEarned) earned();
  }
  void OnMiniSelect(const IngameItemData* record) override {
    if (auto& select = MergeEventBoardSeam::Current().onSelect) select(record);
  }
  void OnMiniMergeLevel(int level) override { EventMergeDataController::OnMiniMerge(level); }
  void OnRankScoreGained(int amount, Point cell) override { ShowRankScoreGained(amount, cell); }
};

}  // namespace

void RegisterEventServices() {
  // The registry receives addresses, so both objects are static and outlive this call; calling
  // again would register the same two objects.
  static LiveEvents events;
  Service<LiveEventService>::Register(&events);
  static BoardEvents board;
  Service<BoardEventService>::Register(&board);
}

}  // namespace mk
