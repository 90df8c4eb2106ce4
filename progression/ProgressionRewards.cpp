/*
 * Turns a progression reward list into entries for RewardGrantHelper, which does the paying. Keys
 * are normalised, counts are parsed and multiplied, and the source picks the suffix of the
 * earn-log names. The option set turns saving and announcing off.
 */
#include "progression/ProgressionRewards.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace mk {

namespace {

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, so each char passes through unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "coin", "COIN" and " Coin " all name the coin wallet.
std::string NamedKey(const std::string& key) {
  std::string trimmed = key;
  // A key of spaces only becomes empty: erasing up to npos removes everything, and the next erase
  // then starts at 0.
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  trimmed.erase(trimmed.find_last_not_of(' ') + 1);
  const std::string lower = Lower(trimmed);
  if (lower == "coin" || lower == "gold") return "Coin";
  if (lower == "gem") return "Gem";
  if (lower == "energy") return "Energy";
  return trimmed;
}

// Levels and orders share one name, so both log coins as "coin_earn_Task".
const char* SourceName(RewardSource source) {
  switch (source) {
    case RewardSource::Level:
      return "Task";
    case RewardSource::Order:
      return "Task";
    case RewardSource::Milestone:
      return "Milestone";
    case RewardSource::RestaurantClaim:
      return "taskReward";
  }
  return "Task";
}

}  // namespace

RewardGrantHelper::Result GrantProgressionRewards(const std::vector<KeyValue>& rewards, RewardSource source,
                                                  int times) {
  std::vector<RewardEntry> entries;
  for (const auto& kv : rewards) {
    int amount = 0;
    try {
      amount = kv.GetValueToInt();
    } catch (const std::exception&) {
      engine::Log::Warning("reward '{}' has a count '{}' that is not a number; skipped", kv.Key, kv.Value);
      continue;
    }
    if (amount <= 0) continue;
    // A count of 50 with times 3 pays 150; a negative times counts as zero.
    entries.emplace_back(NamedKey(kv.Key), amount * std::max(times, 0));
  }
  const std::string place = SourceName(source);
  RewardGrantOptions options;
  options.KindFrom = RewardGrantOptions::Kind::Table;  // an id the item table lacks is skipped and logged
  options.ValueItems = RewardGrantOptions::Values::Convert;
  options.ValueEnergyAnnounces = true;
  options.EarnLog = {{"coin", "coin_earn_" + place}, {"gem", "gem_earn_" + place}};
  options.ValueItemEarnLog = options.EarnLog;
  options.Save = RewardGrantOptions::SaveMode::None;
  options.AnnounceData = RewardGrantOptions::Announce::None;
  return RewardGrantHelper::GrantRewards(entries, options);
}

}  // namespace mk
