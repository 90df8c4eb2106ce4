/*
 * Keeps the answer as one integer preference and saves it at once; HasAnswer tells a stored
 * refusal from a missing answer, since AdsConsentGiven is false for both.
 */
#include "core/startup/ConsentStore.h"

#include "platform/PreferenceStore.h"

namespace mk {

void ConsentStore::Store(bool accepted) {
  auto& prefs = engine::PreferenceStore::Current();
  prefs.SetInt(kPreference, accepted ? 1 : 0);
  prefs.Save();
}

bool ConsentStore::HasAnswer() { return engine::PreferenceStore::Current().HasKey(kPreference); }

bool ConsentStore::AdsConsentGiven() {
  return engine::PreferenceStore::Current().GetInt(kPreference, 0) == 1;
}

}  // namespace mk
