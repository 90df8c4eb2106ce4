#pragma once

#include <string>

namespace mk {

// What the shop's video buttons show of a placement: the shows left today and
// the seconds until the next one may play.
int AdsQuotaLeft(const std::string& adsName);
int AdsCooldownSeconds(const std::string& adsName);
// A new day clears the placement's cooldown.
void ResetAdsCooldown(const std::string& adsName);

}  // namespace mk
