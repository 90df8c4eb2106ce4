/*
 * Turns the pass's ticket total into levels, opens the reward cells those levels cover and lets
 * each be claimed. Progress lives in DataWrapperPassEvent and the reward rows in the config table;
 * the only state held here is the redraw callback. A raised total must be stored before
 * SetupNewLevelAndTicket, which moves cells from Locked to Claimable. Claim then grants a cell and
 * marks it Claimed, and SettleClaims completes that mark at load from the claim journal.
 */
#include "events/pass/MergeTicketPass.h"

#include <algorithm>

#include "core/devtools/CheatAccess.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventClaimJournal.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/common/PassRewards.h"
#include "events/common/PassTrack.h"
#include "platform/Log.h"

namespace mk {

namespace {
using D = DataWrapperPassEvent;
constexpr int kCycleDays = 20;
// The largest single drop, the most a total may pass the maximum by.
constexpr int kLargestDrop = 25;

const char* TrackCell(MergeTicketPass::Track track) {
  switch (track) {
    case D::Vip:
      return "itemVip";
    case D::Super:
      return "itemSuper";
    default:
      return "itemFree";
  }
}

void Changed() {
  if (MergeTicketPass::OnChanged()) MergeTicketPass::OnChanged()();
}

// ClaimKey writes this prefix and SettleClaims looks for it, so both must keep using the same
// constant.
constexpr std::string_view kRowClaim = "MergePassRow";
// Track number 1 at level 3 gives "MergePassRow:1_3". SettleClaims splits the part after the
// colon, so the two formats must change together.
std::string ClaimKey(MergeTicketPass::Track track, int level) {
  return std::string(kRowClaim) + ":" + std::to_string(static_cast<int>(track)) + "_" + std::to_string(level);
}
}  // namespace

// There is a single slot: setting a callback replaces the one before it.
std::function<void()>& MergeTicketPass::OnChanged() {
  static std::function<void()> callback;
  return callback;
}

std::vector<int> MergeTicketPass::Requirements() {
  return PassTrack::Requirements(ConfigWrapperItemEventPassController::Rows());
}

// Takes the last entry rather than searching for the largest, so it relies on the requirements
// rising from level to level.
int MergeTicketPass::MaxTickets() {
  const auto r = Requirements();
  return r.empty() ? 0 : r.back();
}

bool MergeTicketPass::CanResetData() { return EventTime::Reached(D::DayToReset()); }

void MergeTicketPass::ResetData() {
  D::SetBuyPack(D::Super, false);
  D::SetBuyPack(D::Vip, false);
  D::SetCurrentTicket(0);
  // Written straight to the store because SetNewTicket saves at once, which would save a
  // half-finished reset with the old levels, date and statuses.
  EventProgressStore::SetInt(EventPrefs::NewTicket_PassEvent, 0);
  D::SetCurrentLevel(0);
  D::SetNewLevel(0);
  D::SetDayToReset(EventTime::DateIn(kCycleDays));
  D::ResetItemStatuses();
  EventProgressStore::Save();
  Changed();
}

void MergeTicketPass::SetupNewLevelAndTicket() {
  const auto r = Requirements();
  if (r.empty()) return;
  const int tickets = D::NewTicket();
  // The level never falls here: if 5 is stored and the total only gives 4, it stays 5.
  const int level = std::max(D::NewLevel(), PassTrack::LevelFor(r, tickets));
  D::SetNewLevel(level);
  const int last = static_cast<int>(r.size()) - 1;
  // Bounded by both the rows and the status slots, so a longer table does not run past kLevels.
  for (int i = 0; i < std::min(static_cast<int>(r.size()), D::kLevels); ++i) {
    // With three rows and level 2, rows 0 and 1 open. Row 2 is the last and has no level after it
    // to show it was passed, so its own requirement is tested.
    if (i >= level && !(i == last && PassTrack::Reached(r, i, tickets))) break;
    // All three tracks open, bought or not. Ownership is asked only in Claim and HasClaimable, so
    // a track bought late has its passed rows ready at once.
    for (D::Track t : {D::Free, D::Vip, D::Super}) {
      const auto list = D::ItemStatus(t);
      const int status = i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
      // Only Locked cells move, so running this again does not reopen a Claimed one.
      if (status == static_cast<int>(RewardRowStatus::Locked))
        D::SetItemStatus(t, i, static_cast<int>(RewardRowStatus::Claimable));
    }
  }
  EventProgressStore::Save();
  Changed();
}

bool MergeTicketPass::AddDeveloperTickets(int amount) {
  if (!CheatAccess::Permit("merge-ticket pass tickets") || amount <= 0) return false;
  // With a maximum of 100 and 90 tickets the room is 35, so a request for 50 adds 35. At 125 the
  // room is 0 and the call is refused.
  const int room = MaxTickets() + kLargestDrop - D::NewTicket();
  if (room <= 0) return false;
  D::SetNewTicket(D::NewTicket() + std::min(amount, room));
  SetupNewLevelAndTicket();
  return true;
}

bool MergeTicketPass::Owned(Track track) {
  if (track == D::Vip) return D::IsBuyPackVip();
  if (track == D::Super) return D::IsBuyPackSuper();
  return true;
}

// Every check comes before the grant, so a refusal changes nothing and raises no redraw.
bool MergeTicketPass::Claim(Track track, int level) {
  if (level < 0 || level >= D::kLevels || !Owned(track)) return false;
  const auto list = D::ItemStatus(track);
  if (level >= static_cast<int>(list.size()) ||
      list[static_cast<std::size_t>(level)] != static_cast<int>(RewardRowStatus::Claimable))
    return false;
  const auto* row = ConfigWrapperItemEventPassController::instance().GetItemEventPassData(level);
  if (!row || !row->is_object()) return false;
  // The status change is handed over as a callback so that it is saved together with the goods;
  // the key names the cell for SettleClaims.
  GrantPassCell(
      ClaimKey(track, level), PassCellRewards(row->value(TrackCell(track), nlohmann::json())),
      [track, level] { D::SetItemStatus(track, level, static_cast<int>(RewardRowStatus::Claimed)); });
  Changed();
  return true;
}

void MergeTicketPass::SettleClaims() {
  EventClaimJournal::Settle(kRowClaim, [](const std::string& arg) {
    // "<track>_<level>"
    const auto sep = arg.find('_');
    if (sep == std::string::npos) return;
    // atoi stops at the underscore, so "2_14" gives track 2 and level 14.
    const int track = std::atoi(arg.c_str()), level = std::atoi(arg.c_str() + sep + 1);
    if (track < D::Free || track > D::Super || level < 0 || level >= D::kLevels) return;
    // Grants nothing, as the goods were already saved. Only a Claimable cell is moved on; one in
    // another state is left alone.
    const auto list = D::ItemStatus(static_cast<Track>(track));
    if (level < static_cast<int>(list.size()) &&
        list[static_cast<std::size_t>(level)] == static_cast<int>(RewardRowStatus::Claimable))
      D::SetItemStatus(static_cast<Track>(track), level, static_cast<int>(RewardRowStatus::Claimed));
  });
}

bool MergeTicketPass::HasClaimable() {
  for (D::Track t : {D::Free, D::Vip, D::Super}) {
    // Cells on unowned tracks turn Claimable too, so without this test the dot would show for
    // rewards that Claim refuses.
    if (!Owned(t)) continue;
    for (int s : D::ItemStatus(t))
      if (s == static_cast<int>(RewardRowStatus::Claimable)) return true;
  }
  return false;
}

// An unknown product id leaves quietly without a redraw. No cell needs opening here, since
// SetupNewLevelAndTicket already opens them on unowned tracks.
void MergeTicketPass::RecordPurchase(const std::string& productId) {
  if (productId == kVipProduct)
    D::SetBuyPack(D::Vip, true);
  else if (productId == kSuperProduct)
    D::SetBuyPack(D::Super, true);
  else
    return;
  engine::Log::Info("merge-ticket pass: {} owned for this cycle", productId);
  Changed();
}

// A finished cycle is refused because the coming ResetData clears ownership and would take the new
// purchase with it.
bool MergeTicketPass::CanBuy(Track track) {
  return track != D::Free && !Owned(track) && NewEventPassController::CanDisplayEventPass() &&
         !CanResetData();
}

}  // namespace mk
