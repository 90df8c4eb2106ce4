#include "monetization/shop/AdQuota.h"

#include "monetization/AdsController.h"

namespace mk {

int AdsQuotaLeft(const std::string& adsName) {
  auto* ads = AdsController::Instance();
  return ads ? ads->GetAdsSettingByName(adsName).adsQuota : 0;
}

int AdsCooldownSeconds(const std::string& adsName) {
  auto* ads = AdsController::Instance();
  return ads && ads->HasCooldown(adsName) ? ads->GetAdsSettingByName(adsName).adsCooldown : 0;
}

void ResetAdsCooldown(const std::string& adsName) {
  if (auto* ads = AdsController::Instance()) ads->ResetAdsCoolDown(adsName);
}

}  // namespace mk
