#pragma once

#include <vector>

#include "monetization/store/PurchaseGrant.h"
#include "platform/Singleton.h"

namespace mk {

// Grants purchases that complete with no store button present (those the
// store delivers again at start, for instance) once the data load has loaded
// the save. It lives for the whole run, so a later purchase of that kind is
// granted as soon as it arrives.
class IAPSilentProcesser final : public engine::PersistentSingleton<IAPSilentProcesser> {
 public:
  static constexpr double kFirstWaitSeconds = 1.0;

  std::vector<PurchasedProduct> iapPacks;
  bool canProcessIAP = false;

  void OnCompletePurchase(const PurchasedProduct& product);
  void OnFailPurchase(const PurchasedProduct&, const std::string&) {}
  // The reduced grant; false when it was refused.
  bool ProcessPurchase(const PurchasedProduct& product);

 protected:
  void Update() override;

 private:
  double waited_ = 0;
};

}  // namespace mk
