#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/rewards/RewardGrantHelper.h"

namespace mk {

// The rewards of one track cell ({"typeReward", "number"} items).
std::vector<RewardEntry> PassCellRewards(const nlohmann::json& cell);
// Grants a claimed cell once (perk entries grant nothing): the goods and
// `claimKey` are saved together, then `recordStatus` marks the row claimed in
// the preferences (see EventClaimJournal).
void GrantPassCell(const std::string& claimKey, const std::vector<RewardEntry>& rewards,
                   const std::function<void()>& recordStatus);

}  // namespace mk
