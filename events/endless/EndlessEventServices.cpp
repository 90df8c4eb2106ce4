#include "events/endless/EndlessEventServices.h"

#include "platform/PreferenceStore.h"

namespace mk {

namespace {
EventTableHolder& EventTable() {
  static EventTableHolder table("event_endless_data");
  return table;
}
EventTableHolder& ItemTable() {
  static EventTableHolder table("item_event_endless_data");
  return table;
}
EventTableHolder& KeyTable() {
  static EventTableHolder table("item_key_endless_data");
  return table;
}
}  // namespace

void ConfigWrapperEventEndless::LoadConfig() { EventTable().Load(); }
const EventTableHolder& ConfigWrapperEventEndless::Table() { return EventTable(); }
void ConfigWrapperItemEventEndless::LoadConfig() { ItemTable().Load(); }
const EventTableHolder& ConfigWrapperItemEventEndless::Table() { return ItemTable(); }
void ConfigWrapperKeyEventEndless::LoadConfig() { KeyTable().Load(); }
const EventTableHolder& ConfigWrapperKeyEventEndless::Table() { return KeyTable(); }

int DataWrapperEventEndless::KeySpecial() {
  return engine::PreferenceStore::Current().GetInt("KeySpecial_EndlessEvent", 0);
}
void DataWrapperEventEndless::SetKeySpecial(int value) {
  engine::PreferenceStore::Current().SetInt("KeySpecial_EndlessEvent", value);
}
int DataWrapperEventEndless::FirstOpenEvent() {
  return engine::PreferenceStore::Current().GetInt("FirstOpenEvent_EndlessEvent", 0);
}

bool EventEndlessController::CanDisplayPack() { return false; }

}  // namespace mk
