#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/rewards/RewardGrantHelper.h"

namespace mk {

// The rewards of one track cell ({"typeReward", "number"} items).
std::vector<RewardEntry> PassCellRewards(const nlohmann::json& cell);
// Grants a claimed cell (perk entries grant nothing), then saves the game and
// flushes the preferences, so the claim's status and its goods land together.
void GrantPassCell(const std::vector<RewardEntry>& rewards);

}  // namespace mk
