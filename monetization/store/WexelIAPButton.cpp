/*
 * Connects shop buttons and price labels to the store. A purchase button registers with
 * StoreController while enabled, sends its product id when pressed and gets the result through its
 * two events. CustomPack picks the product by pack name and refreshes the button's texts, while
 * TMPPrice shows just the price. Texts are filled only from products the store knows; otherwise
 * they stay as they were.
 */
#include "monetization/store/WexelIAPButton.h"

#include "monetization/store/IAPTransactionStatus.h"
#include "monetization/store/StoreController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Controls.h"

namespace mk {

namespace {

// Text made only of whitespace gives an empty string; " 4.99 " gives "4.99".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

void WexelIAPButton::Awake() {
  auto* button = GetComponent<engine::ui::Button>();
  // The click listeners hold a checked reference, so they do nothing once this component is gone.
  engine::Ref<WexelIAPButton> self(this);
  if (buttonType == ButtonType::Purchase) {
    if (button) {
      button->onClick.AddListener([self] {
        if (auto* b = self.Get()) b->PurchaseProduct();
      });
    }
    // Every purchase button reports its result to the player through these two listeners, so other
    // listeners on the events need not show a status.
    onPurchaseComplete.AddListener(
        [](const PurchasedProduct& product) { IAPTransactionStatus::ShowStatus(true, &product, ""); });
    onPurchaseFailed.AddListener([](const PurchasedProduct& product, const std::string& reason) {
      IAPTransactionStatus::ShowStatus(false, &product, reason);
    });
    auto* store = StoreController::Instance();
    if (productId.empty()) {
      engine::Log::Error("store button {} has no product id", gameObject()->name());
    } else if (store && store->IsInitialized() && !store->GetProduct(productId)) {
      engine::Log::Warning("store button {}: product {} is not in the store's catalogue",
                           gameObject()->name(), productId);
    }
  } else if (button) {
    button->onClick.AddListener([self] {
      if (auto* b = self.Get()) b->Restore();
    });
  }
}

void WexelIAPButton::OnEnable() {
  if (buttonType != ButtonType::Purchase) return;
  auto* store = StoreController::Instance();
  if (!store) return;
  store->Register(this);
  // If the store is not open yet the texts are left alone, and this method fills them the next
  // time the button is enabled.
  if (store->IsInitialized() && store->GetProduct(productId)) UpdateText();
}

void WexelIAPButton::OnDisable() {
  if (buttonType != ButtonType::Purchase) return;
  if (auto* store = StoreController::Instance()) store->Unregister(this);
}

void WexelIAPButton::UpdateText() {
  auto* store = StoreController::Instance();
  const auto* product = store ? store->GetProduct(productId) : nullptr;
  if (!product) return;
  if (auto* t = titleTextTMP.Get()) t->text = product->title;
  if (auto* t = descriptionTextTMP.Get()) t->text = product->description;
  if (auto* t = priceTextTMP.Get()) t->text = Trimmed(product->LocalizedPriceString());
}

void WexelIAPButton::PurchaseProduct() {
  if (buttonType != ButtonType::Purchase) return;
  engine::Log::Info("purchase of {} requested", productId);
  IAPTransactionStatus::OpenTransactionOverlay();
  if (auto* store = StoreController::Instance()) {
    store->InitiatePurchase(productId, this);
  } else {
    // Raised as an ordinary failure, so the listener added in Awake shows a status after the
    // overlay was opened above.
    onPurchaseFailed.Invoke(PurchasedProduct{productId, "", "", "", 0}, "PurchasingUnavailable");
  }
}

void WexelIAPButton::Restore() {
  // Restoring belongs to the platform stores that keep non-consumables; the
  // test store's purchases come back on their own at the next start.
  engine::Log::Warning("restoring purchases is not supported on this platform");
}

void CustomPack::OnEnable() {
  if (autoSetupPack) SetupPack(packName);
}

void CustomPack::SetupPack(const std::string& name) {
  packName = name;
  // A button assigned beforehand is kept; otherwise the one on the same object is used.
  if (!iapButton) iapButton = GetComponent<WexelIAPButton>();
  auto* button = iapButton.Get();
  if (!button) return;
  // A name without a pack leaves the productId unchanged, so the texts below still describe the
  // earlier product.
  if (const auto pack = IAPPackHelper::GetPackByName(name)) button->productId = pack->PackID;
  button->UpdateText();
}

void TMPPrice::OnEnable() {
  // The id is copied on enabling, so a button beside this label overrides the label's own
  // productId. A product changed later shows here only after the label is enabled again.
  if (auto* button = GetComponent<WexelIAPButton>()) productId = button->productId;
  auto* store = StoreController::Instance();
  if (!store || !store->IsInitialized()) return;
  if (const auto* product = store->GetProduct(productId); product && priceText) {
    priceText->text = product->LocalizedPriceString();
  }
}

}  // namespace mk
