/*
 * Compares the path of the moved-aside preference store with the one last reported and, when it is
 * new, writes an error to the log and sends an analytics event, both filled from the loaded save.
 */
#include "core/store/PreferenceLossReport.h"

#include <optional>

#include "core/analytics/AnalyticsNames.h"
#include "core/analytics/AnalyticsService.h"
#include "core/config/FirebaseServiceController.h"
#include "core/data/GameData.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

void PreferenceLossReport::AfterLoad(const GameData& data) {
  const auto& prefs = engine::PreferenceStore::Current();
  const auto& aside = prefs.MovedAside();
  if (!aside) return;
  // A second load of the same start (the account wipe) reports nothing new.
  static std::optional<std::filesystem::path> reported;
  // The static lasts as long as the process, so each new start reports its own damaged store.
  if (reported == aside) return;
  reported = aside;

  // Counted from the save, so the load must have finished by now.
  const auto pending = static_cast<std::int64_t>(data.StoreTransactions.size());
  engine::Log::Error(
      "preferences lost with the damaged store (kept as {}): {}; rebuilt from the save: player level {}, {} "
      "purchase(s) awaiting the store's confirmation, journaled event claims",
      aside->filename().string(), kLostGroups, data.Level, pending);
  FirebaseServiceController::Analytics().LogEvent(
      AnalyticsEvent::ErrorPreferencesLost,
      {{std::string(AnalyticsParam::item_name), std::string(kLostGroups)},
       {std::string(AnalyticsParam::value), pending}});
}

}  // namespace mk
