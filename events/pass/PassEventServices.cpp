#include "events/pass/PassEventServices.h"

#include "platform/PreferenceStore.h"

namespace mk {

namespace {

EventTableHolder& PassTable() {
  static EventTableHolder table("event_pass2_data");
  return table;
}
EventTableHolder& PassRows() {
  static EventTableHolder table("item_event_pass2_data");
  return table;
}
EventTableHolder& OrderPassTable() {
  static EventTableHolder table("event_pass_data");
  return table;
}
EventTableHolder& OrderPassRows() {
  static EventTableHolder table("item_event_pass_data");
  return table;
}

int LevelOr8(const EventTableHolder& table) {
  const int level = table.Int("level");
  return level == 0 ? 8 : level;
}

}  // namespace

void ConfigWrapperPassEvent::LoadConfig() { PassTable().Load(); }
int ConfigWrapperPassEvent::GetLevelUnlockEvent() { return LevelOr8(PassTable()); }
const EventTableHolder& ConfigWrapperPassEvent::Table() { return PassTable(); }

ConfigWrapperItemEventPassController& ConfigWrapperItemEventPassController::instance() {
  static ConfigWrapperItemEventPassController controller;
  return controller;
}
void ConfigWrapperItemEventPassController::LoadConfig() { PassRows().Load(); }
const nlohmann::json* ConfigWrapperItemEventPassController::GetItemEventPassData(int index) const {
  const auto& rows = PassRows().List("ItemEventPass");
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}
int ConfigWrapperItemEventPassController::RowCount() const {
  return static_cast<int>(PassRows().List("ItemEventPass").size());
}

void EventPassDataController::LoadDefaultEventPassData() { OrderPassTable().Load(); }
int EventPassDataController::GetLevelOpenEvent() { return LevelOr8(OrderPassTable()); }
const EventTableHolder& EventPassDataController::Table() { return OrderPassTable(); }

void ItemEventPassDataController::LoadDefaultItemEventPassData() { OrderPassRows().Load(); }
const nlohmann::json& ItemEventPassDataController::ItemEventPass() { return OrderPassRows().List("ItemEventPass"); }

int DataWrapperPassEvent::NewTicket() { return engine::PreferenceStore::Current().GetInt("NewTicket_PassEvent", 0); }
void DataWrapperPassEvent::SetNewTicket(int value) {
  engine::PreferenceStore::Current().SetInt("NewTicket_PassEvent", value);
  engine::PreferenceStore::Current().Save();
}
bool DataWrapperPassEvent::IsBuyPackSuper() {
  return engine::PreferenceStore::Current().GetInt("IsBuyPackSuper_PassEvent", 0) != 0;
}

// The pass's cycle and start time are not kept yet, so no pass is on offer.
bool NewEventPassController::CanDisplayEventPass() { return false; }

bool EventPassController::CanDisPlayPackAfterOpen() {
  return engine::PreferenceStore::Current().GetInt("ep_after_open", 0) == 1;
}
bool EventPassController::CanDisplayPack() { return false; }

}  // namespace mk
