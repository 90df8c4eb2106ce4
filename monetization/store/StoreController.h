#pragma once

#include <memory>
#include <string>
#include <vector>

#include "monetization/store/PurchaseGrant.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "platform/store/TestStore.h"

namespace mk {

class WexelIAPButton;

// The game's store listener for the whole run: opens the store with the
// catalogue of "IAP_Config", starts purchases for the store buttons, hands a
// completed purchase to the button that asked for it (or to any button of the
// product, else to the purchase processor for purchases with no button
// present), and lets the store forget a purchase only once its grant is saved.
class StoreController final : public engine::PersistentSingleton<StoreController>,
                              public engine::store::StoreEvents {
 public:
  static constexpr const char* kPolicySetting = "store.test_policy";
  static constexpr const char* kDelaySetting = "store.test_delay";

  static StoreController* Instance() { return instance(); }

  bool IsInitialized() const { return store_ && store_->IsInitialized(); }
  const engine::store::Product* GetProduct(const std::string& productId) const;
  void InitiatePurchase(const std::string& productId, WexelIAPButton* button);
  // Confirms the purchase to the store when its grant is settled.
  void ConfirmIfSettled(const std::string& transactionId);

  void Register(WexelIAPButton* button);
  void Unregister(WexelIAPButton* button);

  engine::store::TestStore* Store() { return store_.get(); }

  void OnPurchaseCompleted(const engine::store::Transaction& transaction) override;
  void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;

 protected:
  void OnInstanceAwake() override;
  void Start() override;
  void Update() override;

 private:
  PurchasedProduct Describe(const engine::store::Transaction& transaction) const;
  std::vector<WexelIAPButton*> ButtonsFor(const std::string& productId) const;

  std::unique_ptr<engine::store::TestStore> store_;
  std::vector<engine::Ref<WexelIAPButton>> buttons_;
  engine::Ref<WexelIAPButton> initiator_;
};

}  // namespace mk
