#pragma once

#include <string>

#include "monetization/AdsController.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mk {

// What the shop's video buttons show of a placement: the shows left today and
// the seconds until the next one may play.
int AdsQuotaLeft(const std::string& adsName);
int AdsCooldownSeconds(const std::string& adsName);
// A new day clears the placement's cooldown.
void ResetAdsCooldown(const std::string& adsName);

// Plays a rewarded video of `adsName` for a shop element: when it pays, the
// element's `onEarned` routine runs on it; when it closes unpaid, the element
// may be claimed again. Nothing happens without an ad facade.
template <class T>
void ShowVideoFor(T& owner, const std::string& adsName, engine::Routine (T::*onEarned)()) {
  auto* ads = AdsController::Instance();
  if (!ads) return;
  engine::Ref<T> self(&owner);
  ads->ShowVideoReward(
      [self, onEarned] {
        if (T* o = self.Get()) o->StartCoroutine((o->*onEarned)());
      },
      [self] {
        if (T* o = self.Get()) o->hasClaimReward = false;
      },
      adsName);
}

}  // namespace mk
