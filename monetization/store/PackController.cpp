/*
 * Turns the result of a pack button's purchase into a grant, an overlay state, a presentation and
 * reports. OnEnable hooks the events of the child WexelIAPButton; a completed purchase runs
 * through RewardPurchase into PurchaseGrant, and a failed one goes to the overlay. Only a first
 * grant is presented, announced as OnBuyIAP and then logged. That message comes back through
 * Handle and refreshes the no-ads icon.
 */
#include "monetization/store/PackController.h"

#include "core/analytics/VantorAnalyticController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "monetization/store/IAPTransactionStatus.h"
#include "monetization/store/StoreController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace mk {

namespace {

// One presenter serves all controllers, and it is empty until SetRewardPresenter is called, so it
// is tested before use.
std::function<void(const Pack&)>& Presenter() {
  static std::function<void(const Pack&)> presenter;
  return presenter;
}

// A purchase token from a receipt: the transaction id stands in for it.
std::string PurchaseToken(const PurchasedProduct& product) { return product.transactionId; }

}  // namespace

void PackController::SetRewardPresenter(std::function<void(const Pack&)> presenter) {
  Presenter() = std::move(presenter);
}

void PackController::Awake() { SetUpIconNoAds(); }

void PackController::OnEnable() {
  if (auto* button = GetComponentInChildren<WexelIAPButton>(true)) {
    // The button's product id replaces whatever packId held before.
    packId = button->productId;
    // The listeners hold a Ref, so an event that arrives after this component is gone does
    // nothing.
    engine::Ref<PackController> self(this);
    completeListener_ = button->onPurchaseComplete.AddListener([self](const PurchasedProduct& product) {
      if (auto* c = self.Get()) c->OnCompletePurchase(product);
    });
    failListener_ = button->onPurchaseFailed.AddListener(
        [self](const PurchasedProduct& product, const std::string& reason) {
          if (auto* c = self.Get()) c->OnPurchaseFailed(product, reason);
        });
  }
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(WexelMessageType::OnBuyIAP, this);
}

void PackController::OnDisable() {
  if (auto* button = GetComponentInChildren<WexelIAPButton>(true)) {
    // Without the removal, a controller disabled and enabled again would listen twice and handle
    // one purchase two times.
    button->onPurchaseComplete.RemoveListener(completeListener_);
    button->onPurchaseFailed.RemoveListener(failListener_);
  }
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(WexelMessageType::OnBuyIAP, this);
}

void PackController::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnBuyIAP) SetUpIconNoAds();
}

void PackController::SetUpIconNoAds() {
  if (!iconNoads) return;
  // The icon shows only while the stored total is exactly 0; a first pack priced 4.99 raises it to
  // 4.99 and hides the icon.
  iconNoads->SetActive(engine::PreferenceStore::Current().GetFloat(PurchaseGrant::kTotalSpentKey, 0.f) ==
                       0.f);
}

void PackController::OnClickPurchase() { IAPTransactionStatus::OpenTransactionOverlay(); }

void PackController::OnCompletePurchase(const PurchasedProduct& product) {
  // False covers an already granted transaction as well as a refused one, so a repeated delivery
  // is not reported twice.
  if (!RewardPurchase(product)) return;
  FirebaseServiceController::Instance()->LogEventIAPOnTask(product.productId);
  VantorAnalyticController::InAppLog(product.productId, product.isoCurrencyCode, product.localizedPrice,
                                     product.transactionId, PurchaseToken(product), packWhere);
}

void PackController::OnPurchaseFailed(const PurchasedProduct& product,
                                      const std::string& failureDescription) {
  engine::Log::Info("Purchase failed: {}", failureDescription);
  IAPTransactionStatus::ShowStatus(false, &product, failureDescription);
}

void PackController::OnBuyIapComplete(const PurchasedProduct&) { OnClickClose(); }

void PackController::OnClickClose() {
  if (auto* data = DataController::Instance()) data->showPopup = false;
  if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->Play("Disappear");
  // The half second of delay leaves the Disappear animation time to run.
  engine::Application::Current().Destroy(gameObject(), 0.5f);
}

void PackController::SetUpAmountPack(int amount) {
  packData = IAPPackHelper::GetPack(packId);
  // The new amount goes into this controller's own copy, in its first item only. RewardPurchase
  // grants from that copy unless the product is built from progress, so the amount set here is the
  // amount the player receives.
  if (packData && !packData->Items.empty()) packData->Items.front().Value = std::to_string(amount);
}

bool PackController::RewardPurchase(const PurchasedProduct& product) {
  // A product built from the player's progress (the relax corner's buy-all)
  // takes its contents from the stored progress at the grant, never from
  // whichever panel happens to be open.
  const auto* progress = PurchaseGrant::FindProgressProduct(product.productId);
  if (progress) packData = PurchaseGrant::PackFor(product.productId);
  // A pack prepared earlier, for example by SetUpAmountPack, takes precedence over the catalogue
  // entry.
  if (!packData) packData = IAPPackHelper::GetPack(product.productId);
  if (!packData) {
    engine::Log::Error("purchase {} ({}) refused: no pack in the catalogue", product.productId,
                       product.transactionId);
    return false;
  }
  const auto outcome = PurchaseGrant::Grant(product, *packData, PurchaseGrant::Form::Full,
                                            progress ? progress->settle : std::function<void()>{});
  if (outcome == PurchaseGrant::Outcome::Refused) return false;
  // The overlay is closed before the check for an earlier grant, since a repeated delivery must
  // also end the processing state.
  IAPTransactionStatus::ShowStatus(true, &product, "");
  if (outcome == PurchaseGrant::Outcome::AlreadyGranted) return false;
  if (Presenter()) Presenter()(*packData);
  // The grant has already stored the new spent total, so SetUpIconNoAds reads a value that
  // includes this purchase.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnBuyIAP));
  return true;
}

}  // namespace mk
