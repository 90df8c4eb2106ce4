#include "events/spin/SpinEventServices.h"

namespace mk {

namespace {
EventTableHolder& SpinTable() {
  static EventTableHolder table("event_spin_data");
  return table;
}
EventTableHolder& SpinSlots() {
  static EventTableHolder table("item_event_spin_data");
  return table;
}
}  // namespace

void EventSpinDataController::LoadDefaultEventSpinData() { SpinTable().Load(); }
int EventSpinDataController::GetLevelUnlockEvent() { return SpinTable().Int("level"); }
const EventTableHolder& EventSpinDataController::Table() { return SpinTable(); }
void ItemEventSpinDataController::LoadDefaultItemEventSpinsData() { SpinSlots().Load(); }
const nlohmann::json& ItemEventSpinDataController::Slots() { return SpinSlots().List(""); }
bool EventSpinController::CanDisplayPack() { return false; }

}  // namespace mk
