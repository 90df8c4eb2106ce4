#include "monetization/StoreServices.h"

#include <chrono>

#include "core/config/FirebaseServiceController.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

std::optional<Pack> IAPPackHelper::GetPack(const std::string& packId) {
  try {
    for (auto& pack : FirebaseServiceController::Instance()->ReadRecord<PackCollection>("IAP_Config").packs) {
      if (pack.PackID == packId) return pack;
    }
  } catch (const engine::JsonError& e) {
    engine::Log::Error("IAP_Config cannot be read: {}", e.what());
  }
  return std::nullopt;
}

bool DailyOfferElement::IsOfferActive(const std::string& name) {
  using namespace std::chrono;
  const auto today = floor<days>(engine::LocalClock::Current().Now());
  const year_month_day date{today};
  const int dayOfYear = (sys_days{date} - sys_days{date.year() / January / 1}).count() + 1;
  return engine::PreferenceStore::Current().GetInt(name, -1) != dayOfYear;
}

bool StarterPackIcon::IsStarterPackActive() { return false; }

}  // namespace mk
