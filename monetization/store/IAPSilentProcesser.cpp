/*
 * Queues completed purchases and grants them from Update once a second has been counted and
 * canProcessIAP is set. Each goes through PurchaseGrant in the reduced form, after which the store
 * is asked to confirm its transaction.
 */
#include "monetization/store/IAPSilentProcesser.h"

#include "core/config/FirebaseServiceController.h"
#include "monetization/store/StoreController.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace mk {

void IAPSilentProcesser::OnCompletePurchase(const PurchasedProduct& product) { iapPacks.push_back(product); }

void IAPSilentProcesser::Update() {
  waited_ += engine::Time::deltaTime();
  if (waited_ < kFirstWaitSeconds || !canProcessIAP) return;
  if (iapPacks.empty()) return;
  // The queue is emptied before the loop, so a purchase arriving during a grant joins the new list
  // for a later frame and does not disturb the iteration.
  const auto purchases = std::exchange(iapPacks, {});
  for (const auto& product : purchases) {
    ProcessPurchase(product);
    if (auto* store = StoreController::Instance()) store->ConfirmIfSettled(product.transactionId);
  }
}

bool IAPSilentProcesser::ProcessPurchase(const PurchasedProduct& product) {
  const auto pack = PurchaseGrant::PackFor(product.productId);
  if (!pack) {
    engine::Log::Error("purchase {} ({}) refused: no pack in the catalogue", product.productId,
                       product.transactionId);
    return false;
  }
  const auto* progress = PurchaseGrant::FindProgressProduct(product.productId);
  const auto outcome = PurchaseGrant::Grant(product, *pack, PurchaseGrant::Form::Reduced,
                                            progress ? progress->settle : std::function<void()>{});
  if (outcome == PurchaseGrant::Outcome::Granted) {
    FirebaseServiceController::Instance()->LogEventIAPOnTask(product.productId);
  }
  // A transaction granted before counts as success here, though it is not logged a second time.
  return outcome != PurchaseGrant::Outcome::Refused;
}

}  // namespace mk
