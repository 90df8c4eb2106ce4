#include "monetization/StoreServices.h"

#include <chrono>

#include "core/config/FirebaseServiceController.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

bool DailyOfferElement::IsOfferActive(const std::string& name) {
  using namespace std::chrono;
  const auto today = floor<days>(engine::LocalClock::Current().Now());
  const year_month_day date{today};
  const int dayOfYear = (sys_days{date} - sys_days{date.year() / January / 1}).count() + 1;
  return engine::PreferenceStore::Current().GetInt(name, -1) != dayOfYear;
}

bool StarterPackIcon::IsStarterPackActive() { return false; }

}  // namespace mk
