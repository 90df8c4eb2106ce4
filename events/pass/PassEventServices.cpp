/*
 * Holds the settings of two separate passes and the saved progress of one of them. The event_pass2
 * tables serve the ConfigWrapper classes and the event_pass tables serve the
 * EventPassDataController pair; each is built at first use and filled by its own load function.
 * DataWrapperPassEvent keeps nothing in memory and passes each call to the preference store. Of
 * its setters only SetNewTicket calls Save, so a caller changing other values has to save when its
 * whole change is done. The display checks combine these settings with EventGate.
 */
#include "events/pass/PassEventServices.h"

#include "core/tables/TableKeys.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventLimits.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/pass/TaskTicketPass.h"

namespace mk {

namespace {

using Store = EventProgressStore;

// One holder per table, shared by the load function and the getters, so a load is seen by all of
// them at once.
EventTableHolder& PassTable() {
  static EventTableHolder table(TableKeys::event_pass2_data, EventLimits::Record);
  return table;
}
// The lambda is there to supply PassLevels' second argument. It is true for this pass and false
// for the order pass below, so the two row tables are not held to the same call.
EventTableHolder& PassRows() {
  static EventTableHolder table(TableKeys::item_event_pass2_data,
                                [](const nlohmann::json& t) { return EventLimits::PassLevels(t, true); });
  return table;
}
EventTableHolder& OrderPassTable() {
  static EventTableHolder table(TableKeys::event_pass_data, EventLimits::Record);
  return table;
}
EventTableHolder& OrderPassRows() {
  static EventTableHolder table(TableKeys::item_event_pass_data,
                                [](const nlohmann::json& t) { return EventLimits::PassLevels(t, false); });
  return table;
}

// A 0 in the table cannot mean "open from the start": it is read as level 8. A level of 1 is the
// lowest positive one that is kept.
int LevelOr8(const EventTableHolder& table) {
  const int level = table.Int("level");
  return level == 0 ? 8 : level;
}
// The default is 20 days in seconds: 20 * 86400 = 1728000. As with the level, 0 stands for "not
// set" and not for "no time".
int TimeOr20Days(const EventTableHolder& table) {
  const int time = table.Int("time");
  return time == 0 ? 1728000 : time;
}
// An absent field, a value that is not text and a table that is no object all end as an empty
// string, so callers cannot tell them apart.
std::string TextOf(const EventTableHolder& table, const char* field) {
  const auto& t = table.Table();
  if (!t.is_object()) return {};
  const auto it = t.find(field);
  return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void ConfigWrapperPassEvent::LoadConfig() { PassTable().Load(); }
int ConfigWrapperPassEvent::GetLevelUnlockEvent() { return LevelOr8(PassTable()); }
int ConfigWrapperPassEvent::GetTimeForLimitEvent() { return TimeOr20Days(PassTable()); }
bool ConfigWrapperPassEvent::GetActiveEvent() { return PassTable().Flag("active"); }
std::string ConfigWrapperPassEvent::GetDayStartEvent() { return TextOf(PassTable(), "dayStart"); }
const EventTableHolder& ConfigWrapperPassEvent::Table() { return PassTable(); }

// The rows live in the shared table and not in this object, so the static Rows and the instance's
// methods see the same data.
ConfigWrapperItemEventPassController& ConfigWrapperItemEventPassController::instance() {
  static ConfigWrapperItemEventPassController controller;
  return controller;
}
void ConfigWrapperItemEventPassController::LoadConfig() { PassRows().Load(); }
// Returns a pointer to the row itself, not a copy, so use it at once and do not keep it across a
// new LoadConfig. Null means there is no such row, and callers have to test for it.
const nlohmann::json* ConfigWrapperItemEventPassController::GetItemEventPassData(int index) const {
  const auto& rows = Rows();
  // The negative test must come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}
int ConfigWrapperItemEventPassController::RowCount() const { return static_cast<int>(Rows().size()); }
const nlohmann::json& ConfigWrapperItemEventPassController::Rows() {
  return PassRows().List("ItemEventPass");
}

void EventPassDataController::LoadDefaultEventPassData() { OrderPassTable().Load(); }
int EventPassDataController::GetLevelOpenEvent() { return LevelOr8(OrderPassTable()); }
int EventPassDataController::GetTimeForLimitEvent() { return TimeOr20Days(OrderPassTable()); }
bool EventPassDataController::GetActiveEvent() { return OrderPassTable().Flag("active"); }
std::string EventPassDataController::GetDayStartEvent() { return TextOf(OrderPassTable(), "dayStart"); }
std::string EventPassDataController::GetDayEndEvent() { return TextOf(OrderPassTable(), "dayEnd"); }
const EventTableHolder& EventPassDataController::Table() { return OrderPassTable(); }

void ItemEventPassDataController::LoadDefaultItemEventPassData() { OrderPassRows().Load(); }
const nlohmann::json& ItemEventPassDataController::ItemEventPass() {
  return OrderPassRows().List("ItemEventPass");
}

int DataWrapperPassEvent::NewTicket() { return Store::GetInt(EventPrefs::NewTicket_PassEvent); }
// Saves at once, unlike the other setters. The level can be worked out again from the total by
// SetupNewLevelAndTicket, but a lost total could not be.
void DataWrapperPassEvent::SetNewTicket(int value) {
  Store::SetInt(EventPrefs::NewTicket_PassEvent, value);
  Store::Save();
}
int DataWrapperPassEvent::NewLevel() { return Store::GetInt(EventPrefs::NewLevel_PassEvent); }
// Not saved here; SetupNewLevelAndTicket and ResetData save after their last change.
void DataWrapperPassEvent::SetNewLevel(int value) { Store::SetInt(EventPrefs::NewLevel_PassEvent, value); }
int DataWrapperPassEvent::CurrentTicket() { return Store::GetInt(EventPrefs::CurrentTicket_PassEvent); }
void DataWrapperPassEvent::SetCurrentTicket(int value) {
  Store::SetInt(EventPrefs::CurrentTicket_PassEvent, value);
}
int DataWrapperPassEvent::CurrentLevel() { return Store::GetInt(EventPrefs::CurrentLevel_PassEvent); }
void DataWrapperPassEvent::SetCurrentLevel(int value) {
  Store::SetInt(EventPrefs::CurrentLevel_PassEvent, value);
}
std::string DataWrapperPassEvent::DayToReset() { return Store::GetText(EventPrefs::DayToReset_PassEvent); }
void DataWrapperPassEvent::SetDayToReset(const std::string& date) {
  Store::SetText(EventPrefs::DayToReset_PassEvent, date);
}
int DataWrapperPassEvent::FirstOpenPopup() { return Store::GetInt(EventPrefs::FirstOpenPopup_PassEvent); }
void DataWrapperPassEvent::SetFirstOpenPopup(int value) {
  Store::SetInt(EventPrefs::FirstOpenPopup_PassEvent, value);
}
bool DataWrapperPassEvent::IsBuyPackVip() { return Store::GetInt(EventPrefs::IsBuyPackVip_PassEvent) != 0; }
bool DataWrapperPassEvent::IsBuyPackSuper() {
  return Store::GetInt(EventPrefs::IsBuyPackSuper_PassEvent) != 0;
}
// Free matches neither test, so a call for it writes nothing.
void DataWrapperPassEvent::SetBuyPack(Track track, bool owned) {
  if (track == Vip) Store::SetInt(EventPrefs::IsBuyPackVip_PassEvent, owned ? 1 : 0);
  if (track == Super) Store::SetInt(EventPrefs::IsBuyPackSuper_PassEvent, owned ? 1 : 0);
}
// The statuses are stored under these names, so changing one would leave players' saved claims
// unread. An unlisted track falls back to the Free list.
const char* DataWrapperPassEvent::StatusKey(Track track) {
  switch (track) {
    case Vip:
      return "VipItemStatus_PassEvent";
    case Super:
      return "SuperItemStatus_PassEvent";
    default:
      return "FreeItemStatus_PassEvent";
  }
}
// Asks for kLevels entries, the same length that writing and resetting use, so all three must
// agree.
std::vector<int> DataWrapperPassEvent::ItemStatus(Track track) {
  return Store::GetIntList(StatusKey(track), kLevels);
}
void DataWrapperPassEvent::SetItemStatus(Track track, int index, int status) {
  // An index outside 0 to kLevels - 1 is dropped without a sign to the caller.
  if (index < 0 || index >= kLevels) return;
  Store::SetEntry(StatusKey(track), kLevels, index, status);
}
// Covers bought and unbought tracks alike, since cells open on all three during a cycle.
void DataWrapperPassEvent::ResetItemStatuses() {
  for (Track t : {Free, Vip, Super}) Store::ResetList(StatusKey(t), kLevels);
}

// Says nothing about the cycle's end; MergeTicketPass::CanBuy therefore asks CanResetData as well.
bool NewEventPassController::CanDisplayEventPass() {
  return EventGate::Passes(ConfigWrapperPassEvent::GetActiveEvent(),
                           ConfigWrapperPassEvent::GetLevelUnlockEvent(),
                           ConfigWrapperPassEvent::GetDayStartEvent());
}

// The answer comes from the running task pass and not from the gate that CanDisplayPack uses, so
// the two can differ.
bool EventPassController::CanDisPlayPackAfterOpen() { return TaskTicketPass::IsRunning(); }

bool EventPassController::CanDisplayPack() {
  const std::string end = EventPassDataController::GetDayEndEvent();
  // The end date is tested first and overrides the gate. An empty date counts as reached, so a
  // table without a text dayEnd keeps the pack hidden even when it is active and unlocked.
  if (EventTime::Reached(end)) return false;
  return EventGate::Passes(EventPassDataController::GetActiveEvent(),
                           EventPassDataController::GetLevelOpenEvent(),
                           EventPassDataController::GetDayStartEvent());
}

}  // namespace mk
