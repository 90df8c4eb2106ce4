/*
 * Runs the game's side of the test store: it builds the catalogue, starts purchases and gives each
 * result to a single receiver. OnInstanceAwake creates the store, Start fills it and passes this
 * object as its listener, and Update drives it; results come back through OnPurchaseCompleted and
 * OnPurchaseFailed. The registered buttons and the button that asked last decide who receives a
 * result. On the button path the purchase is confirmed only after the listeners have run and
 * PurchaseGrant reports it settled.
 */
#include "monetization/store/StoreController.h"

#include <algorithm>
#include <map>
#include <utility>

#include "monetization/store/IAPSilentProcesser.h"
#include "monetization/store/IAPTransactionStatus.h"
#include "monetization/store/TestStoreModal.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/DataFolder.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace mk {

namespace {

// The store's title for a catalogue pack, as the player knows it: a pack of one
// currency by what it holds ("500 Coins"), another by its name in the player's
// language ("Recipe Fair Pack"); "name_gempack1" → "Gempack1" when it has none.
std::string TitleOf(const Pack& pack) {
  // One "Coin" item with the value "500" gives "500 Coins". A single item with a key other than
  // these three falls through and is titled by the pack's name.
  if (pack.Items.size() == 1) {
    static const std::map<std::string, std::pair<const char*, const char*>> currencies = {
        {"Gem", {"txt_gems", "Gems"}},
        {"Coin", {"txt_coins", "Coins"}},
        {"Energy", {"txt_energy", "Energy"}}};
    if (auto it = currencies.find(pack.Items.front().Key); it != currencies.end()) {
      return pack.Items.front().Value + " " +
             engine::Localization::Current().Translate(it->second.first, it->second.second);
    }
  }
  std::string title = engine::Localization::Current().Translate(pack.PackName, "");
  // An empty result and the key handed back unchanged both count as no translation. Cutting the 5
  // characters of "name_" then turns "name_gempack1" into "gempack1".
  if (title.empty() || title == pack.PackName)
    title = pack.PackName.rfind("name_", 0) == 0 ? pack.PackName.substr(5) : pack.PackName;
  // Reached when the pack has no name, or a name that is just "name_".
  if (title.empty()) title = pack.PackID;
  // Raises ASCII letters only: 'g' becomes 'G', while a digit or the first byte of a multi-byte
  // character stays as it is.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z')
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
  return title;
}

}  // namespace

void StoreController::OnInstanceAwake() {
  const auto& settings = engine::Settings::Current();
  const std::string policyText = settings.GetString(kPolicySetting);
  auto policy = engine::store::ParsePolicy(policyText);
  if (!policy) {
    // An unreadable setting does not stop the store. It falls back to asking, so no purchase is
    // decided without an answer.
    engine::Log::Error(
        "setting {} = \"{}\" is not ask, approve, cancel, fail or pending; the test store asks",
        kPolicySetting, policyText);
    policy = engine::store::Policy::Ask;
  }
  store_ = std::make_unique<engine::store::TestStore>(
      engine::DataFolder::File(engine::store::TestStore::kPendingFileName), *policy,
      settings.GetDouble(kDelaySetting));
  // Connected before Start opens the store, so the dialog is already available for the first
  // request that needs an answer.
  store_->onAskAnswer = [](const engine::store::Product& product) { TestStoreModal::Open(product); };
}

void StoreController::Start() {
  std::vector<engine::store::Product> catalogue;
  for (const auto& pack : IAPPackHelper::Catalogue().packs) {
    catalogue.push_back({pack.PackID, TitleOf(pack), pack.PackTier, pack.Price, "USD"});
  }
  // The list is moved into the store, so the count logged below is read back from the store and
  // not from the emptied vector.
  store_->Initialize(std::move(catalogue), this);
  engine::Log::Info("test store open with {} products; no money is charged", store_->Catalogue().size());
}

void StoreController::Update() {
  // Unscaled time keeps the store's delay independent of the game's time scale.
  if (store_) store_->Update(engine::Time::unscaledDeltaTime());
}

const engine::store::Product* StoreController::GetProduct(const std::string& productId) const {
  return store_ ? store_->GetProduct(productId) : nullptr;
}

void StoreController::InitiatePurchase(const std::string& productId, WexelIAPButton* button) {
  // Stored before the request, so even a result delivered from inside the call finds its button.
  // The store must exist by now, which means OnInstanceAwake has run.
  initiator_ = button;
  store_->InitiatePurchase(productId);
}

void StoreController::ConfirmIfSettled(const std::string& transactionId) {
  if (transactionId.empty() || !PurchaseGrant::IsSettled(transactionId)) return;
  store_->ConfirmPendingPurchase(transactionId);
}

void StoreController::Register(WexelIAPButton* button) {
  // Drops dead references and an earlier entry of the same button, so registering twice still
  // leaves one entry.
  std::erase_if(buttons_, [&](const auto& ref) { return !ref || ref.Get() == button; });
  buttons_.emplace_back(button);
}

void StoreController::Unregister(WexelIAPButton* button) {
  // The button stays in initiator_, so one that is disabled while its purchase runs can still
  // receive the result as long as it exists.
  std::erase_if(buttons_, [&](const auto& ref) { return !ref || ref.Get() == button; });
}

std::vector<WexelIAPButton*> StoreController::ButtonsFor(const std::string& productId) const {
  std::vector<WexelIAPButton*> found;
  // The asking button comes first because callers use only the front entry. It is skipped if its
  // productId has changed since, and the search below avoids listing it twice.
  if (auto* first = initiator_.Get(); first && first->productId == productId) found.push_back(first);
  for (const auto& ref : buttons_) {
    auto* button = ref.Get();
    if (button && button->productId == productId &&
        std::find(found.begin(), found.end(), button) == found.end()) {
      found.push_back(button);
    }
  }
  return found;
}

PurchasedProduct StoreController::Describe(const engine::store::Transaction& transaction) const {
  // "USD" and 0 remain when the catalogue does not hold the product, so the purchase can still be
  // handed on by its ids.
  PurchasedProduct product{transaction.productId, transaction.transactionId, transaction.receipt, "USD", 0};
  if (const auto* p = GetProduct(transaction.productId)) {
    product.isoCurrencyCode = p->isoCurrencyCode;
    product.localizedPrice = p->price;
  }
  return product;
}

void StoreController::OnPurchaseCompleted(const engine::store::Transaction& transaction) {
  if (!engine::store::TestStore::ValidateReceipt(transaction)) {
    engine::Log::Error("purchase {} ({}) has a receipt that does not validate; nothing is granted",
                       transaction.productId, transaction.transactionId);
    return;
  }
  const PurchasedProduct product = Describe(transaction);
  // The button that asked gets the purchase; it is never handed to two.
  const auto buttons = ButtonsFor(product.productId);
  if (!buttons.empty()) {
    // Cleared before the listeners run, so a purchase that one of them starts keeps its own
    // initiator.
    initiator_ = nullptr;
    buttons.front()->onPurchaseComplete.Invoke(product);
    ConfirmIfSettled(product.transactionId);
    return;
  }
  if (auto* processor = IAPSilentProcesser::instance()) {
    processor->OnCompletePurchase(product);
  } else {
    engine::Log::Warning("purchase {} arrived with nobody to grant it; it stays pending", product.productId);
  }
}

void StoreController::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
  engine::Log::Info("purchase of {} failed: {}", productId, reason);
  const PurchasedProduct product{productId, "", "", "USD", 0};
  // Collected before initiator_ is cleared, since ButtonsFor reads it.
  const auto buttons = ButtonsFor(productId);
  initiator_ = nullptr;
  if (!buttons.empty()) {
    buttons.front()->onPurchaseFailed.Invoke(product, reason);
  } else {
    // With no button there is no listener to show the failure, so it is shown from here.
    IAPTransactionStatus::ShowStatus(false, &product, reason);
  }
}

}  // namespace mk
