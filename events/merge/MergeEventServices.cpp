/*
 * Keeps the merge event's settings in one shared table and its progress in the preference store,
 * and builds the reset, cooldown and track rules on both. LoadConfig fills the table that the
 * getters then read; the progress getters and setters go straight to the store, so no copy in
 * memory can fall behind. The weekly reset includes the daily one, while opening the panel runs
 * the daily one alone, and only on a new date. The setters here do not call the store's Save.
 * Merges on the small board raise the track and reach the panel through the callbacks in
 * MergeEventBoardSeam.
 */
#include "events/merge/MergeEventServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/store/DataController.h"
#include "core/tables/TableKeys.h"
#include "core/util/ToolHelper.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"

namespace mk {

namespace {

using P = EventProgressStore;

// Built on the first call and shared by every getter below, so LoadConfig fills the same holder
// that they read.
EventTableHolder& MergeTable() {
  static EventTableHolder table(TableKeys::event_merge_data);
  return table;
}

// Gives an empty string when the table is no object, the field is absent or its value is not text,
// so a number in a date field also reads as empty.
std::string Text(const char* field) {
  const auto& t = MergeTable().Table();
  if (!t.is_object()) return "";
  auto it = t.find(field);
  return it != t.end() && it->is_string() ? it->get<std::string>() : "";
}

// Time stamps are whole seconds.
double NowWhole() { return std::floor(EventTime::Now()); }

// The time is floored to whole days and the day count wrapped again as sys_days, because
// year_month_day is built from that type. No time zone is applied on the way: day count 31 gives 1
// February 1970, so 1.
int DayOfMonth() {
  const auto now = engine::LocalClock::Current().Now();
  const auto day = std::chrono::floor<std::chrono::days>(now);
  return static_cast<int>(static_cast<unsigned>(
      std::chrono::year_month_day{std::chrono::sys_days{day.time_since_epoch()}}.day()));
}

}  // namespace

void ConfigWrapperMergeEvent::LoadConfig() { MergeTable().Load(); }
std::string ConfigWrapperMergeEvent::GetNameEvent() { return Text("nameEvent"); }
bool ConfigWrapperMergeEvent::GetActiveEvent() { return MergeTable().Flag("active"); }
int ConfigWrapperMergeEvent::GetLevelUnlockEvent() { return MergeTable().Int("level"); }
int ConfigWrapperMergeEvent::GetTimeForLimitEvent() { return MergeTable().Int("time"); }
std::string ConfigWrapperMergeEvent::GetDayStartEvent() { return Text("dayStart"); }
int ConfigWrapperMergeEvent::GetMinGemPrice() { return MergeTable().Int("minGem"); }
int ConfigWrapperMergeEvent::GetMaxGemPrice() { return MergeTable().Int("maxGem"); }
int ConfigWrapperMergeEvent::GetCountDownAds() { return MergeTable().Int("countDownAds"); }
int ConfigWrapperMergeEvent::GetPercentTicket() { return MergeTable().Int("percentTicket"); }
const EventTableHolder& ConfigWrapperMergeEvent::Table() { return MergeTable(); }

// Loads the board table on first use and builds a new list at each call, which the caller may
// change freely. Entries that fail a check are skipped one by one, so a bad cell does not cost the
// rest of the layout.
std::vector<IngameItemData> ConfigWrapperMergeEvent::StartingLayout() {
  static EventTableHolder board(TableKeys::event_merge_board);
  if (!board.IsLoaded()) board.Load();
  std::vector<IngameItemData> layout;
  for (const auto& cell : board.List("IIDOnBoard")) {
    // The object test comes first because value() throws on anything else. A missing ID becomes
    // null and fails the same string test as an ID of the wrong type.
    if (!cell.is_object() || !cell.value("ID", nlohmann::json()).is_string()) continue;
    // A missing coordinate becomes -1, which the range check below rejects.
    const int x = cell.value("X", -1), y = cell.value("Y", -1);
    // A cell off the 5-by-5 grid or taken twice is left out.
    if (x < 0 || x > 4 || y < 0 || y > 4) continue;
    // The first entry for a point wins: if (2, 3) is listed twice, the second is dropped. The list
    // holds at most 25 items, so a plain scan is enough.
    const bool taken = std::any_of(layout.begin(), layout.end(),
                                   [&](const IngameItemData& r) { return r.Point.X == x && r.Point.Y == y; });
    if (taken) continue;
    IngameItemData r(cell["ID"].get<std::string>(), Point(x, y));
    const int status = cell.value("ITEM_STATUS", 0);
    // The range is checked before the cast so that no number outside 0 to 4 becomes an enum value:
    // 3 is kept, while 5 or -1 turns into NONE.
    r.ITEM_STATUS = status >= 0 && status <= 4 ? static_cast<ITEM_STATUS>(status) : ITEM_STATUS::NONE;
    layout.push_back(std::move(r));
  }
  return layout;
}

int DataWrapperMergeEvent::Ticket() { return P::GetInt(EventPrefs::Ticket_MergeEvent); }
void DataWrapperMergeEvent::SetTicket(int value) { P::SetInt(EventPrefs::Ticket_MergeEvent, value); }
int DataWrapperMergeEvent::TicketClick() { return P::GetInt(EventPrefs::TicketClick_MergeEvent); }
void DataWrapperMergeEvent::SetTicketClick(int value) {
  P::SetInt(EventPrefs::TicketClick_MergeEvent, value);
}
int DataWrapperMergeEvent::NewReward() { return P::GetInt(EventPrefs::NewReward_MergeEvent); }
void DataWrapperMergeEvent::SetNewReward(int value) { P::SetInt(EventPrefs::NewReward_MergeEvent, value); }
int DataWrapperMergeEvent::CurrentReward() { return P::GetInt(EventPrefs::CurrentReward_MergeEvent); }
void DataWrapperMergeEvent::SetCurrentReward(int value) {
  P::SetInt(EventPrefs::CurrentReward_MergeEvent, value);
}
int DataWrapperMergeEvent::CurrentGem() { return P::GetInt(EventPrefs::CurrentGem_MergeEvent, 10); }
void DataWrapperMergeEvent::SetCurrentGem(int value) { P::SetInt(EventPrefs::CurrentGem_MergeEvent, value); }
std::string DataWrapperMergeEvent::DayToReset() { return P::GetText(EventPrefs::DayToReset_MergeEvent); }
void DataWrapperMergeEvent::SetDayToReset(const std::string& date) {
  P::SetText(EventPrefs::DayToReset_MergeEvent, date);
}
double DataWrapperMergeEvent::AdsTimeStamp() { return P::GetDouble(EventPrefs::AdsTimeStamp_MergeEvent); }
void DataWrapperMergeEvent::SetAdsTimeStamp(double value) {
  P::SetDouble(EventPrefs::AdsTimeStamp_MergeEvent, value);
}
int DataWrapperMergeEvent::DayChange() { return P::GetInt(EventPrefs::DayChange_MergeEvent); }
void DataWrapperMergeEvent::SetDayChange(int value) { P::SetInt(EventPrefs::DayChange_MergeEvent, value); }
std::string DataWrapperMergeEvent::DayChangeDate() {
  return P::GetText(EventPrefs::DayChangeDate_MergeEvent);
}
void DataWrapperMergeEvent::SetDayChangeDate(const std::string& date) {
  P::SetText(EventPrefs::DayChangeDate_MergeEvent, date);
}
// The default equals kAdsPerDay, so a store without this entry already shows a full day's ads.
int DataWrapperMergeEvent::CountAvailableAds() {
  return P::GetInt(EventPrefs::CountAvailableAds_MergeEvent, 10);
}
void DataWrapperMergeEvent::SetCountAvailableAds(int value) {
  P::SetInt(EventPrefs::CountAvailableAds_MergeEvent, value);
}
bool DataWrapperMergeEvent::IsBuyPack() { return P::GetInt(EventPrefs::IsBuyPack_MergeEvent) != 0; }
void DataWrapperMergeEvent::SetIsBuyPack(bool value) {
  P::SetInt(EventPrefs::IsBuyPack_MergeEvent, value ? 1 : 0);
}
double DataWrapperMergeEvent::PackTimeStamp() { return P::GetDouble(EventPrefs::PackTimeStamp_MergeEvent); }
void DataWrapperMergeEvent::SetPackTimeStamp(double value) {
  P::SetDouble(EventPrefs::PackTimeStamp_MergeEvent, value);
}
int DataWrapperMergeEvent::FirstTimeOpenStart() { return P::GetInt(EventPrefs::Merge_FirstTimeOpenStart); }
void DataWrapperMergeEvent::SetFirstTimeOpenStart(int value) {
  P::SetInt(EventPrefs::Merge_FirstTimeOpenStart, value);
}

bool EventMergeController::CanDisplayEventMerge() {
  using C = ConfigWrapperMergeEvent;
  return EventGate::Passes(C::GetActiveEvent(), C::GetLevelUnlockEvent(), C::GetDayStartEvent());
}

using D = DataWrapperMergeEvent;

// Only answers the question. The caller has to run ResetData, which moves the stored date a week
// on.
bool EventMergeDataController::CanResetData() { return EventTime::Reached(D::DayToReset()); }

// Replaces the whole list, so the items standing on the small board are dropped. Without loaded
// game data it does nothing, and ResetData still carries on with the other values.
void EventMergeDataController::ResetBoard() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  data->gameData->IIDOnBoard_Mini = ConfigWrapperMergeEvent::StartingLayout();
}

void EventMergeDataController::ResetData() {
  ResetBoard();
  // Also stores today's date, so opening the panel later the same day does not run a second daily
  // reset. It takes the first price from the config table, which should be loaded by then.
  ResetDataDay();
  D::SetCurrentReward(0);
  D::SetNewReward(0);
  D::SetTicketClick(0);
  D::SetTicket(kWeeklyTickets);
  // A reset on 2024/03/01 stores 2024/03/08, and the next one is due from that midnight.
  D::SetDayToReset(EventTime::DateIn(7));
  D::SetPackTimeStamp(NowWhole());
}

void EventMergeDataController::ResetDataDay() {
  D::SetDayChange(DayOfMonth());
  // This full date is what IsNewDay compares; the day number stored above takes no part in that
  // test.
  D::SetDayChangeDate(EventTime::DateIn(0));
  D::SetCurrentGem(ConfigWrapperMergeEvent::GetMinGemPrice());
  D::SetCountAvailableAds(kAdsPerDay);
  // With a stamp of 0 the cooldown's end lies before the present, so dbCountDownAds gives 0.
  D::SetAdsTimeStamp(0);
}

// Compares for equality, not order, so every date other than the stored one counts as new.
bool EventMergeDataController::IsNewDay() { return D::DayChangeDate() != EventTime::DateIn(0); }

// Each opening checks the day, introduced or not: a player who has not seen
// the introduction still gets a fresh shop each day.
void EventMergeDataController::SetupDataFirstTime() { SetupDataWhenOpen(); }

// May be called any number of times a day: the first reset stores today's date and later calls
// find nothing to do.
void EventMergeDataController::SetupDataWhenOpen() {
  if (IsNewDay()) ResetDataDay();
}

void EventMergeDataController::SetupDataAdsTimeStamp() { D::SetAdsTimeStamp(NowWhole()); }

double EventMergeDataController::dbCountDownAds() {
  // With a stamp of 1000, a cooldown of 300 and the clock at 1000.5, 299.5 seconds are left and
  // 298 is returned. The result is already 0 once fewer than 2 seconds remain; max() stops the
  // last fraction from giving -1.
  const double left = D::AdsTimeStamp() + ConfigWrapperMergeEvent::GetCountDownAds() - EventTime::Now();
  // The first second is taken as soon as the cooldown starts.
  return left > 0 ? std::max(0.0, std::floor(left) - 1) : 0.0;
}

void EventMergeDataController::OnMiniMerge(int resultLevel) {
  // The track only rises between weekly resets: a level 4 result sets it to 3, and a level 3
  // result after that leaves it there.
  if (D::NewReward() < resultLevel - 1) D::SetNewReward(resultLevel - 1);
  // Raised after every merge, even when the track did not move. The function is empty while no
  // panel has registered one, hence the test.
  if (auto& raised = MergeEventBoardSeam::Current().onTrackRaised) raised();
}

// One instance serves the whole program, so a callback set by the panel is the one the board
// finds.
MergeEventBoardSeam& MergeEventBoardSeam::Current() {
  static MergeEventBoardSeam seam;
  return seam;
}

}  // namespace mk
