#include "events/merge/MergeEventServices.h"

#include "platform/PreferenceStore.h"

namespace mk {

namespace {
EventTableHolder& MergeTable() {
  static EventTableHolder table("event_merge_data");
  return table;
}
int Get(const char* key) { return engine::PreferenceStore::Current().GetInt(key, 0); }
void Set(const char* key, int value) { engine::PreferenceStore::Current().SetInt(key, value); }
}  // namespace

void ConfigWrapperMergeEvent::LoadConfig() { MergeTable().Load(); }
int ConfigWrapperMergeEvent::GetLevelUnlockEvent() { return MergeTable().Int("level"); }
int ConfigWrapperMergeEvent::GetPercentTicket() { return MergeTable().Int("percentTicket"); }
const EventTableHolder& ConfigWrapperMergeEvent::Table() { return MergeTable(); }

int DataWrapperMergeEvent::Ticket() { return Get("Ticket_MergeEvent"); }
void DataWrapperMergeEvent::SetTicket(int value) { Set("Ticket_MergeEvent", value); }
int DataWrapperMergeEvent::TicketClick() { return Get("TicketClick_MergeEvent"); }
void DataWrapperMergeEvent::SetTicketClick(int value) { Set("TicketClick_MergeEvent", value); }
int DataWrapperMergeEvent::NewReward() { return Get("NewReward_MergeEvent"); }
void DataWrapperMergeEvent::SetNewReward(int value) { Set("NewReward_MergeEvent", value); }
int DataWrapperMergeEvent::CurrentReward() { return Get("CurrentReward_MergeEvent"); }
void DataWrapperMergeEvent::SetCurrentReward(int value) { Set("CurrentReward_MergeEvent", value); }

bool EventMergeController::CanDisplayEventMerge() { return false; }

}  // namespace mk
