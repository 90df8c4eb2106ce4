/*
 * Keeps the task-ticket pass's progress in EventProgressStore and applies its rules. TryFirstShow
 * starts the lifetime, AddOrderTickets raises the total and opens rows, and Claim pays a row out.
 * ep_after_open carries the state: 0 before the first show, 1 while running, 2 once over. Changes
 * to tickets, claims, ownership or the first show are announced through OnChanged.
 */
#include "events/pass/TaskTicketPass.h"

#include <algorithm>
#include <string>

#include "core/data/IntroductionIds.h"
#include "core/devtools/CheatAccess.h"
#include "core/services/LiveEventService.h"
#include "core/store/DataController.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventClaimJournal.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/common/PassRewards.h"
#include "events/common/PassTrack.h"
#include "events/pass/PassEventServices.h"
#include "platform/Log.h"

namespace mk {

namespace {
using Store = EventProgressStore;

std::string StatusKey(TaskTicketPass::Track track, int level) {
  if (track == TaskTicketPass::Vip) return EventPrefs::vip_item_status(level);
  return "free_item_status_" + std::to_string(level);
}

// The callback may be unset, and calling an empty std::function would throw.
void Changed() {
  if (TaskTicketPass::OnChanged()) TaskTicketPass::OnChanged()();
}

constexpr std::string_view kRowClaim = "TaskPassRow";

// Only a locked row moves, so running this again never reopens a claimed one. The Vip row opens
// even when the track is not owned; Owned holds it back until the purchase.
void RaiseLevel(int i) {
  for (auto t : {TaskTicketPass::Free, TaskTicketPass::Vip}) {
    if (Store::GetInt(StatusKey(t, i)) == static_cast<int>(RewardRowStatus::Locked))
      Store::SetInt(StatusKey(t, i), static_cast<int>(RewardRowStatus::Claimable));
  }
}

// The level follows the total; every level below it opens, and level 30 at the cap.
void RaiseToTotal() {
  const auto r = TaskTicketPass::Requirements();
  if (r.empty()) return;
  const int tickets = TaskTicketPass::Tickets();
  const int last = static_cast<int>(r.size()) - 1;
  // Taking the larger value means the level never drops, even if the table's requirements rise.
  int level = std::max(Store::GetInt(EventPrefs::ep_new_level), PassTrack::LevelFor(r, tickets));
  Store::SetInt(EventPrefs::ep_new_level, level);
  // Level 3 opens rows 0, 1 and 2. The last row is never below the level, so it opens only at the
  // ticket cap.
  for (int i = 0; i < std::min(level, TaskTicketPass::kLevels); ++i) RaiseLevel(i);
  if (level == last && tickets >= TaskTicketPass::kTicketCap) RaiseLevel(last);
  if (tickets >= TaskTicketPass::kTicketCap && Store::GetInt(EventPrefs::first_time_254) == 0)
    Store::SetInt(EventPrefs::first_time_254, 1);
}
}  // namespace

std::function<void()>& TaskTicketPass::OnChanged() {
  static std::function<void()> callback;
  return callback;
}

std::vector<int> TaskTicketPass::Requirements() {
  return PassTrack::Requirements(ItemEventPassDataController::ItemEventPass());
}
int TaskTicketPass::Tickets() { return Store::GetInt(EventPrefs::ep_new_ticket); }
int TaskTicketPass::Level() { return Store::GetInt(EventPrefs::ep_new_level); }

// A start of 1000 and a limit of 1728000 end at 1729000, and at exactly that time IsRunning
// already says no.
double TaskTicketPass::EndTime() {
  return Store::GetDouble(EventPrefs::ep_time_stamp) + EventPassDataController::GetTimeForLimitEvent();
}

bool TaskTicketPass::IsRunning() {
  if (Store::GetInt(EventPrefs::ep_after_open) != 1) return false;
  if (EventTime::Now() < EndTime()) return true;
  // Writing 2 makes later calls return at the first test, so the end is saved and logged once.
  Store::SetInt(EventPrefs::ep_after_open, 2);
  Store::Save();
  engine::Log::Info("task-ticket pass: the lifetime is over");
  return false;
}

void TaskTicketPass::SetPackLifeTimeAndTimeStamp() {
  Store::SetDouble(EventPrefs::ep_time_stamp, static_cast<double>(static_cast<long long>(EventTime::Now())));
}

bool TaskTicketPass::TryFirstShow() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData || data->IsDoneTutorial(IntroductionIds::ShowEventPass)) return false;
  // Any state but 0 means the lifetime was started before, and it must not start again.
  if (Store::GetInt(EventPrefs::ep_after_open) != 0) return false;
  if (data->Level() < EventPassDataController::GetLevelOpenEvent() || !EventPassController::CanDisplayPack())
    return false;
  Store::SetInt(EventPrefs::ep_after_open, 1);
  SetPackLifeTimeAndTimeStamp();
  data->AddDoneTutorial(IntroductionIds::ShowEventPass);
  data->SaveData(false);
  Store::Save();
  Changed();
  return true;
}

void TaskTicketPass::AddOrderTickets(int tickets) {
  // A negative amount counts as 0 and the sum stops at the cap. The total is stored first because
  // RaiseToTotal reads it back.
  Store::SetInt(EventPrefs::ep_new_ticket, std::min(Tickets() + std::max(tickets, 0), kTicketCap));
  RaiseToTotal();
  Store::Save();
  Changed();
}

bool TaskTicketPass::AddDeveloperTickets(int amount) {
  if (!CheatAccess::Permit("task-ticket pass tickets") || amount <= 0 || !IsRunning()) return false;
  if (Tickets() >= kTicketCap) return false;
  AddOrderTickets(amount);
  return true;
}

int TaskTicketPass::Status(Track track, int level) { return Store::GetInt(StatusKey(track, level)); }
bool TaskTicketPass::Owned(Track track) {
  return track == Free || Store::GetInt(EventPrefs::ep_BuyPack) == 1;
}

// Checks range, ownership, lifetime, status and table row before anything is granted; a failed
// check returns false with no reward.
bool TaskTicketPass::Claim(Track track, int level) {
  if (level < 0 || level >= kLevels || !Owned(track) || !IsRunning()) return false;
  if (Status(track, level) != static_cast<int>(RewardRowStatus::Claimable)) return false;
  const auto& rows = ItemEventPassDataController::ItemEventPass();
  if (level >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(level)].is_object())
    return false;
  const auto& row = rows[static_cast<std::size_t>(level)];
  // The id joins the journal name and the status key, for example
  // "TaskPassRow:free_item_status_4", which lets SettleClaims find the row again.
  GrantPassCell(
      std::string(kRowClaim) + ":" + StatusKey(track, level),
      PassCellRewards(row.value(track == Vip ? "itemVip" : "itemFree", nlohmann::json())),
      [track, level] { Store::SetInt(StatusKey(track, level), static_cast<int>(RewardRowStatus::Claimed)); });
  Changed();
  return true;
}

// Marks journaled rows as claimed if they still read claimable, so settling a row twice changes
// nothing.
void TaskTicketPass::SettleClaims() {
  // The argument is the row's status key; a key of no row is left alone.
  EventClaimJournal::Settle(kRowClaim, [](const std::string& statusKey) {
    for (auto t : {Free, Vip})
      for (int i = 0; i < kLevels; ++i)
        if (statusKey == StatusKey(t, i) && Status(t, i) == static_cast<int>(RewardRowStatus::Claimable))
          Store::SetInt(statusKey, static_cast<int>(RewardRowStatus::Claimed));
  });
}

// Skips a track that is not owned, since Claim would refuse its rows.
bool TaskTicketPass::HasClaimable() {
  for (auto t : {Free, Vip}) {
    if (!Owned(t)) continue;
    for (int i = 0; i < kLevels; ++i)
      if (Status(t, i) == static_cast<int>(RewardRowStatus::Claimable)) return true;
  }
  return false;
}

// No rows need opening here: RaiseLevel has already opened the Vip rows earned so far.
void TaskTicketPass::RecordPurchase(const std::string& productId) {
  if (productId != kGoldProduct) return;
  Store::SetInt(EventPrefs::ep_BuyPack, 1);
  engine::Log::Info("task-ticket pass: the gold pass is owned");
  Changed();
}

bool TaskTicketPass::CanBuy() { return !Owned(Vip) && IsRunning(); }

}  // namespace mk
