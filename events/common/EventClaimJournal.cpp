/*
 * Keeps the list of claim keys inside the loaded game data and orders two stores around it: the
 * game save and the preference store. Claim writes the goods with the key, then the progress, then
 * drops the key; Settle later repeats the progress half for keys still listed.
 */
#include "events/common/EventClaimJournal.h"

#include <algorithm>

#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "platform/Log.h"

namespace mk {

namespace {

std::vector<std::string>* Journal() {
  auto* data = DataController::Existing();
  return data && data->gameData ? &data->gameData->EventClaims : nullptr;
}

}  // namespace

void EventClaimJournal::Claim(const std::string& key, const std::function<void()>& grant,
                              const std::function<void()>& record) {
  auto* journal = Journal();
  grant();
  if (!journal) {
    record();
    EventProgressStore::Save();
    return;
  }
  // The goods were granted just above, so the save that follows holds them together with the key.
  // A key already listed is not added twice.
  if (std::find(journal->begin(), journal->end(), key) == journal->end()) journal->push_back(key);
  auto* data = DataController::Existing();
  data->SaveData(false);
  record();
  // The commit carries out the save asked for above first (write-behind order).
  if (!EventProgressStore::Save()) {
    engine::Log::Error("event claim {}: its progress could not be stored; the next load completes it", key);
    return;
  }
  std::erase(*journal, key);
  data->SaveData(false);
}

void EventClaimJournal::Settle(std::string_view kind,
                               const std::function<void(const std::string& argument)>& complete) {
  auto* journal = Journal();
  if (!journal) return;
  // The colon is part of the match: kind "day" takes "day:3" and passes "3" on, but leaves
  // "daily:3" alone.
  const std::string prefix = std::string(kind) + ":";
  std::vector<std::string> settled;
  for (const auto& key : *journal) {
    if (!key.starts_with(prefix)) continue;
    engine::Log::Info("event claim {} was granted before a stop; its progress is completed", key);
    complete(key.substr(prefix.size()));
    settled.push_back(key);
  }
  if (settled.empty()) return;
  // On a failed commit the keys stay, so a later call runs the same completions again.
  if (!EventProgressStore::Save()) return;
  for (const auto& key : settled) std::erase(*journal, key);
  DataController::Existing()->SaveData(false);
}

bool EventClaimJournal::Holds(std::string_view key) {
  const auto* journal = Journal();
  return journal && std::find(journal->begin(), journal->end(), key) != journal->end();
}

}  // namespace mk
