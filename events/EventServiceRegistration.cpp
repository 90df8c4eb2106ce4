#include "events/EventServiceRegistration.h"

#include "core/services/LiveEventService.h"
#include "events/daily_reward/DailyRewardEventServices.h"
#include "events/endless/EndlessEventServices.h"
#include "events/merge/MergeEventServices.h"
#include "events/pass/PassEventServices.h"
#include "events/rank/RankEventServices.h"
#include "events/spin/SpinEventServices.h"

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
  bool CanDisPlayPackAfterOpen() override { return EventPassController::CanDisPlayPackAfterOpen(); }
  bool IsBuyPackSuper() override { return DataWrapperPassEvent::IsBuyPackSuper(); }
  bool CanDisplayEventPass() override { return NewEventPassController::CanDisplayEventPass(); }
  int MergeTicket() override { return DataWrapperMergeEvent::Ticket(); }
  void SetMergeTicket(int value) override { DataWrapperMergeEvent::SetTicket(value); }
  int KeySpecial() override { return DataWrapperEventEndless::KeySpecial(); }
  // The endless milestone level follows every change of the keys.
  void SetKeySpecial(int value) override {
    DataWrapperEventEndless::SetKeySpecial(value);
    EventEndlessDataController::SetKeyEndless();
  }
};

}  // namespace

void RegisterEventServices() {
  static LiveEvents events;
  Service<LiveEventService>::Register(&events);
}

}  // namespace mk
