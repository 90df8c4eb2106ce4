#pragma once

#include <functional>
#include <string>
#include <vector>

#include "events/pass/PassEventServices.h"

namespace mk {

// The merge-ticket pass's rules: the cycle, tickets to levels, claims and
// ownership. The views (HUD button, panel) call these and redraw from the store.
class MergeTicketPass {
 public:
  using Track = DataWrapperPassEvent::Track;
  static constexpr const char* kVipProduct = "com.marigold.kitchen.mergepass_vip";
  static constexpr const char* kSuperProduct = "com.marigold.kitchen.mergepass_super";

  static std::vector<int> Requirements();
  // The ticket maximum: the last level's requirement (0 without levels).
  static int MaxTickets();

  // The cycle is over (now at or after midnight of "DayToReset"; an empty or
  // unreadable date counts as over).
  static bool CanResetData();
  // A new cycle: nothing owned, totals and levels 0, statuses reset, the next
  // reset 20 days from today.
  static void ResetData();

  // After the total was raised: the level follows the total and every level
  // below it (and the last one once its requirement is met) becomes Claimable.
  static void SetupNewLevelAndTicket();
  // Adds tickets from a developer button: only where cheats are allowed, and
  // never past the maximum by more than a drop would.
  static bool AddDeveloperTickets(int amount);

  static bool Owned(Track track);
  // Claims one cell: it must be Claimable on an owned track; the reward is
  // granted and saved with its status. False when refused.
  static bool Claim(Track track, int level);
  // At load: marks claimed a cell whose goods were saved before a stop.
  static void SettleClaims();
  // Some cell is Claimable on an owned track (the red dot).
  static bool HasClaimable();

  // The purchase grant's record of a bought track, keyed by product id.
  static void RecordPurchase(const std::string& productId);
  // A purchase may start only while the cycle runs.
  static bool CanBuy(Track track);

  // Called when tickets or statuses change, so open views redraw.
  static std::function<void()>& OnChanged();
};

}  // namespace mk
