/*
 * Reads the rewards out of a pass cell and grants them through the claim journal, which receives
 * the grant and the status update as two separate steps.
 */
#include "events/common/PassRewards.h"

#include "events/common/EventClaimJournal.h"

namespace mk {

std::vector<RewardEntry> PassCellRewards(const nlohmann::json& cell) {
  std::vector<RewardEntry> out;
  if (!cell.is_object() || !cell.contains("items") || !cell["items"].is_array()) return out;
  for (const auto& item : cell["items"]) {
    if (!item.is_object()) continue;
    const auto key = item.value("typeReward", std::string());
    // A missing or fractional number becomes 0, which the test below drops together with entries
    // that have no key.
    const auto number =
        item.contains("number") && item["number"].is_number_integer() ? item["number"].get<int>() : 0;
    if (!key.empty() && number > 0) out.emplace_back(key, number);
  }
  return out;
}

void GrantPassCell(const std::string& claimKey, const std::vector<RewardEntry>& rewards,
                   const std::function<void()>& recordStatus) {
  EventClaimJournal::Claim(
      claimKey,
      [&] {
        RewardGrantOptions options;
        options.IgnoredKeys = RewardGrantOptions::PassPerks();
        // The grant itself must not save: the journal saves the goods together with the claim key,
        // and an earlier save here would split the two.
        options.Save = RewardGrantOptions::SaveMode::None;
        options.SaveAfterUnlimitedEnergy = false;
        options.AnnounceData = RewardGrantOptions::Announce::AtEnd;
        RewardGrantHelper::GrantRewards(rewards, options);
      },
      recordStatus);
}

}  // namespace mk
