/*
 * Reads a placement's quota and cooldown from the shared AdsController; without one, both numbers
 * are 0.
 */
#include "monetization/shop/AdQuota.h"

#include "monetization/AdsController.h"

namespace mk {

int AdsQuotaLeft(const std::string& adsName) {
  auto* ads = AdsController::Instance();
  if (!ads) return 0;
  const int left = ads->GetAdsSettingByName(adsName).adsQuota - ads->GetAdsDataByName(adsName).adsCount;
  // A count past the quota, say 6 against 5, gives 0 instead of -1.
  return left > 0 ? left : 0;
}

int AdsCooldownSeconds(const std::string& adsName) {
  auto* ads = AdsController::Instance();
  return ads ? ads->GetAdsCooldownSecond(adsName) : 0;
}

void ResetAdsCooldown(const std::string& adsName) {
  if (auto* ads = AdsController::Instance()) ads->ResetAdsCoolDown(adsName);
}

}  // namespace mk
