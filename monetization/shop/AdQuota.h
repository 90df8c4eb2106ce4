#pragma once

#include <string>

#include "monetization/AdsController.h"
#include "monetization/offers/OfferTime.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Text.h"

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

// Counts the placement's cooldown down on a shop element's `countDownText`
// each second of real time; once it is over and `settleSeconds` more have
// passed, the element sets itself up again.
template <class T>
engine::Routine CountDownAdsCooldown(T& owner, float settleSeconds) {
  int s = AdsCooldownSeconds(owner.adsName);
  while (s > 0) {
    s = AdsCooldownSeconds(owner.adsName) - 1;
    if (owner.countDownText) owner.countDownText->text = OfferTime::ClockText(s);
    co_await engine::WaitForSecondsRealtime{1.f};
  }
  if (settleSeconds > 0.f) co_await engine::WaitForSeconds{settleSeconds};
  owner.SetUpData();
}

}  // namespace mk
