#pragma once

namespace mk {

// The player's answer to the consent popup, kept in the preference store
// ("ads_consent": 1 accepted, 0 declined, absent when never asked). The ad
// layer is told exactly this answer; no answer counts as no consent.
class ConsentStore {
 public:
  static constexpr const char* kPreference = "ads_consent";

  static void Store(bool accepted);
  static bool HasAnswer();
  static bool AdsConsentGiven();
};

}  // namespace mk
