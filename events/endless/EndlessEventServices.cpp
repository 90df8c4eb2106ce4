/*
 * Holds the endless offer's three config tables, its saved numbers and dates, and the rules for
 * when a cycle starts, hides and ends. The wrappers read the tables and the progress store anew on
 * each call, so a changed value is seen at once. ResetData writes a whole new cycle in one go, and
 * the milestone counts of the key table tell it which chest flags to clear. IsVisible then joins
 * the event gate, the hide date and the last chest's flag.
 */
#include "events/endless/EndlessEventServices.h"

#include <cmath>

#include "core/tables/TableKeys.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventLimits.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"

namespace mk {

namespace {
using Store = EventProgressStore;

// Built on the first call and shared by later ones, so LoadConfig and the getters work on the same
// holder.
EventTableHolder& EventTable() {
  static EventTableHolder table(TableKeys::event_endless_data, EventLimits::Record);
  return table;
}
EventTableHolder& ItemTable() {
  // The limit passed here is the same 24 that sizes the saved status list, so each offer kept has
  // a status slot.
  static EventTableHolder table(TableKeys::item_event_endless_data, [](const nlohmann::json& t) {
    return EventLimits::EndlessOffers(t, ConfigWrapperItemEventEndless::kMaxOffers);
  });
  return table;
}
EventTableHolder& KeyTable() {
  static EventTableHolder table(TableKeys::item_key_endless_data, EventLimits::EndlessMilestones);
  return table;
}
constexpr const char* kStatusKey = "ItemStatus_EndlessEvent";
}  // namespace

void ConfigWrapperEventEndless::LoadConfig() { EventTable().Load(); }
const EventTableHolder& ConfigWrapperEventEndless::Table() { return EventTable(); }
int ConfigWrapperEventEndless::GetLevelUnlockEvent() {
  const int level = EventTable().Int("level");
  return level == 0 ? 8 : level;
}
bool ConfigWrapperEventEndless::GetActiveEvent() { return EventTable().Flag("active"); }
std::string ConfigWrapperEventEndless::GetDayStartEvent() {
  // The order of the tests matters: reading a missing key from a const json object is undefined,
  // and get on a value that is not text throws.
  const auto& t = EventTable().Table();
  return t.is_object() && t.contains("dayStart") && t["dayStart"].is_string()
             ? t["dayStart"].get<std::string>()
             : "";
}

void ConfigWrapperItemEventEndless::LoadConfig() { ItemTable().Load(); }
const EventTableHolder& ConfigWrapperItemEventEndless::Table() { return ItemTable(); }
int ConfigWrapperItemEventEndless::OfferCount() {
  // A list of 30 offers counts as 24, a list of 10 as 10. Offers past the cap would have no status
  // slot.
  return std::min(static_cast<int>(ItemTable().List("ItemEndlessData").size()), kMaxOffers);
}

void ConfigWrapperKeyEventEndless::LoadConfig() { KeyTable().Load(); }
const EventTableHolder& ConfigWrapperKeyEventEndless::Table() { return KeyTable(); }
std::vector<int> ConfigWrapperKeyEventEndless::MilestoneKeys() {
  std::vector<int> keys;
  for (const auto& m : KeyTable().List("KeyEndlessData")) {
    // A malformed entry gives 0 instead of being left out, so positions here still match the
    // milestone indexes of the table's list.
    keys.push_back(m.is_object() && m.contains("key") && m["key"].is_number_integer() ? m["key"].get<int>()
                                                                                      : 0);
  }
  return keys;
}

int DataWrapperEventEndless::KeySpecial() { return Store::GetInt(EventPrefs::KeySpecial_EndlessEvent); }
void DataWrapperEventEndless::SetKeySpecial(int value) {
  Store::SetInt(EventPrefs::KeySpecial_EndlessEvent, value);
}
int DataWrapperEventEndless::FirstOpenEvent() {
  return Store::GetInt(EventPrefs::FirstOpenEvent_EndlessEvent);
}
void DataWrapperEventEndless::SetFirstOpenEvent(int value) {
  Store::SetInt(EventPrefs::FirstOpenEvent_EndlessEvent, value);
}
int DataWrapperEventEndless::CurrentLevelKey() {
  return Store::GetInt(EventPrefs::CurrentLevelKey_EndlessEvent);
}
int DataWrapperEventEndless::CurrentLevel() { return Store::GetInt(EventPrefs::CurrentLevel_EndlessEvent); }
std::string DataWrapperEventEndless::DayToReset() {
  return Store::GetText(EventPrefs::DayToReset_EndlessEvent);
}
std::string DataWrapperEventEndless::DayToUnactive() {
  return Store::GetText(EventPrefs::DayToUnactive_EndlessEvent);
}
std::vector<int> DataWrapperEventEndless::ItemStatus() { return Store::GetIntList(kStatusKey, 24); }
std::string DataWrapperEventEndless::ChestFlagKey(int milestoneKeys) {
  // The flag is named by the key count, not by the position: a milestone of 30 keys uses
  // "EventEndlessFirsTime30". The spelling is part of the saved key, so changing it would lose the
  // opened chests.
  return "EventEndlessFirsTime" + std::to_string(milestoneKeys);
}

void EventEndlessDataController::ResetData() {
  // The reset date lies one day after the hide date, so a finished cycle stays hidden for a day
  // before the next may start.
  Store::SetText(EventPrefs::DayToReset_EndlessEvent, EventTime::DateIn(6));
  Store::SetText(EventPrefs::DayToUnactive_EndlessEvent, EventTime::DateIn(5));
  Store::SetInt(EventPrefs::CurrentLevel_EndlessEvent, 0);
  Store::SetInt(EventPrefs::KeySpecial_EndlessEvent, 0);
  Store::SetInt(EventPrefs::CurrentLevelKey_EndlessEvent, 0);
  Store::ResetList(kStatusKey, 24);
  // Must follow the list reset, which would wipe it. Status 1 makes the first offer claimable, and
  // without it the chain could not begin.
  Store::SetEntry(kStatusKey, 24, 0, 1);
  for (int k : ConfigWrapperKeyEventEndless::MilestoneKeys())
    Store::SetInt(DataWrapperEventEndless::ChestFlagKey(k), 0);
  Store::SetDouble("PackTimeStamp_EndlessEvent", std::trunc(EventTime::Now()));
  // The cycle is marked started here, so the restaurant's next visit does not
  // start it again and clear what was taken meanwhile.
  Store::SetInt(EventPrefs::FirstOpenEvent_EndlessEvent, 1);
  Store::Save();
}

bool EventEndlessDataController::CanResetData() {
  return EventTime::Reached(DataWrapperEventEndless::DayToReset());
}
bool EventEndlessDataController::UnactivePack() {
  return EventTime::Reached(DataWrapperEventEndless::DayToUnactive());
}

void EventEndlessDataController::SetKeyEndless() {
  // Finds the first milestone still above the key count. With counts 10, 30 and 60, 10 keys give
  // level 1, since 10 is not below 10, and 75 keys match none and keep the last level, 2.
  const auto keys = ConfigWrapperKeyEventEndless::MilestoneKeys();
  const int k = DataWrapperEventEndless::KeySpecial();
  int level = keys.empty() ? 0 : static_cast<int>(keys.size()) - 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (k < keys[i]) {
      level = static_cast<int>(i);
      break;
    }
  }
  // Level 2 is the ceiling even when the table lists more than three milestones.
  Store::SetInt(EventPrefs::CurrentLevelKey_EndlessEvent, std::min(level, 2));
}

bool EventEndlessController::CanDisplayPack() {
  return EventGate::Passes(ConfigWrapperEventEndless::GetActiveEvent(),
                           ConfigWrapperEventEndless::GetLevelUnlockEvent(),
                           ConfigWrapperEventEndless::GetDayStartEvent());
}

bool EventEndlessController::IsVisible() {
  const auto keys = ConfigWrapperKeyEventEndless::MilestoneKeys();
  // The empty test comes first because back() on an empty vector is undefined. Once the last chest
  // is opened the offer hides, even with days left, until ResetData clears the flag.
  const bool lastOpened =
      !keys.empty() && Store::GetInt(DataWrapperEventEndless::ChestFlagKey(keys.back())) != 0;
  return CanDisplayPack() && !EventEndlessDataController::UnactivePack() && !lastOpened;
}

}  // namespace mk
