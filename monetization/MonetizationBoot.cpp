#include "monetization/MonetizationBoot.h"

#include "monetization/AdsScriptCommands.h"

namespace mk {

void RegisterMonetization() { RegisterAdsScriptCommands(); }

}  // namespace mk
