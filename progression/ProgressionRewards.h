#pragma once

#include <vector>

#include "core/data/KeyValue.h"
#include "core/rewards/RewardGrantHelper.h"

namespace mk {

// Who pays a progression reward list; it names the earn-log source.
enum class RewardSource { Level, Order, Milestone, RestaurantClaim };

// The one way levels, orders, milestones and the restaurant's claims pay:
// "Coin", "Gem" and "Energy" in any letter case, item ids of the item table
// (value items convert, others join the board's incoming queue), each entry
// `times` times. Entries that are neither are skipped with a log line. It
// neither saves nor announces: the caller does both once.
RewardGrantHelper::Result GrantProgressionRewards(const std::vector<KeyValue>& rewards, RewardSource source,
                                                  int times = 1);

}  // namespace mk
