/*
 * Lets scripts inspect the test store, buy a product and answer the dialog. Purchases take the
 * same route as a player's press: a real WexelIAPButton with a PackController is built or reused,
 * and its PurchaseProduct is called. Wrong usage, a store that is not running and an answer
 * without a dialog are raised as exceptions.
 */
#include "monetization/store/StoreScriptCommands.h"

#include <stdexcept>

#include "core/store/PreferenceKeys.h"
#include "monetization/store/PackController.h"
#include "monetization/store/StoreController.h"
#include "monetization/store/TestStoreModal.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/Controls.h"

namespace mk {

namespace {

using Args = std::vector<std::string>;

// Callers may use both the controller and its Store() without further null checks.
StoreController& Controller() {
  auto* store = StoreController::Instance();
  if (!store || !store->Store()) throw std::runtime_error("the store is not running");
  return *store;
}

nlohmann::json Status() {
  auto& store = Controller();
  nlohmann::json pending = nlohmann::json::array();
  for (const auto& t : store.Store()->PendingTransactions()) {
    pending.push_back({{"transactionId", t.transactionId}, {"productId", t.productId}});
  }
  return {{"open", store.IsInitialized()},
          {"pending", pending},
          {"awaiting", store.Store()->AwaitingAnswer()},
          {PreferenceKeys::total_spended,
           engine::PreferenceStore::Current().GetFloat(PurchaseGrant::kTotalSpentKey, 0.f)}};
}

// A kept button per product, built like a shop's: the store button and its pack handler.
WexelIAPButton* ButtonFor(const std::string& productId) {
  const std::string name = "ScriptStoreButton_" + productId;
  // Found by name, so buying the same product again reuses its button instead of stacking up
  // handlers.
  for (auto* button : engine::SceneManager::FindObjectsOfType<WexelIAPButton>()) {
    if (button->gameObject()->name() == name) return button;
  }
  auto* object = engine::GameObject::Create(name);
  engine::SceneManager::DontDestroyOnLoad(object);
  // Kept inactive until it is fully assembled, so the button wakes with its productId set and its
  // pack handler beside it. Awake logs an error for an empty productId, and OnEnable looks the
  // product up.
  object->SetActive(false);
  object->AddComponent<engine::ui::Button>();
  auto* button = object->AddComponent<WexelIAPButton>();
  button->productId = productId;
  object->AddComponent<PackController>()->packWhere = "script";
  object->SetActive(true);
  return button;
}

nlohmann::json Store(const Args& args) {
  if (args.empty()) return Status();
  if (args[0] == "buy" && args.size() == 2) {
    auto& store = Controller();
    // Only reported, never a condition: an unknown product is requested all the same, so a script
    // can exercise that failure too.
    const bool known = store.GetProduct(args[1]) != nullptr;
    ButtonFor(args[1])->PurchaseProduct();
    return {{"requested", args[1]}, {"known", known}};
  }
  if (args[0] == "answer" && args.size() == 2) {
    const auto answer = engine::store::ParsePolicy(args[1]);
    // The parser also accepts "ask" and "pending", but these are store settings and not answers,
    // so they get the usage error.
    if (!answer || *answer == engine::store::Policy::Ask || *answer == engine::store::Policy::Pending) {
      throw std::runtime_error("usage: store answer approve|cancel|fail");
    }
    auto* modal = engine::SceneManager::FindObjectOfType<TestStoreModal>();
    if (!modal) throw std::runtime_error("the test store shows no dialog");
    modal->Answer(*answer);
    return {{"answered", args[1]}};
  }
  throw std::runtime_error("usage: store | store buy PRODUCT | store answer approve|cancel|fail");
}

// A store button tells which product it sells, so a script can see that it shows the price.
void DescribeStoreButton(engine::GameObject* object, nlohmann::json& out) {
  auto* button = object ? object->GetComponent<WexelIAPButton>() : nullptr;
  // Restore buttons sell nothing and so get no "product" entry.
  if (button && button->buttonType == WexelIAPButton::ButtonType::Purchase)
    out["product"] = button->productId;
}

}  // namespace

void RegisterStoreScriptCommands() {
  engine::ScriptDriver::RegisterCommand("store", Store);
  engine::ScriptDriver::RegisterDescriber(DescribeStoreButton);
}

}  // namespace mk
