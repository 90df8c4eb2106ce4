#include "monetization/MonetizationBoot.h"

#include "core/startup/GameSceneParts.h"
#include "monetization/AdsScriptCommands.h"
#include "monetization/PimViews.h"
#include "monetization/RemoveAds.h"
#include "monetization/offers/OffersBoot.h"
#include "monetization/shop/CurrencyPopups.h"
#include "monetization/shop/ShopElements.h"
#include "monetization/shop/ShopPanelController.h"
#include "monetization/store/IAPSilentProcesser.h"
#include "monetization/store/IAPTransactionStatus.h"
#include "monetization/store/PackController.h"
#include "monetization/store/StoreController.h"
#include "monetization/store/StoreScriptCommands.h"
#include "monetization/store/StoreTables.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/reward/RewardPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

void RegisterMonetization() {
  RegisterStoreTables();
  RegisterMonetizationServices();
  // The purchase processor must exist before the data load releases it.
  GameSceneParts::Add("Splash", GameSceneParts::kBackground, [] {
    engine::GameObject::Create("StoreController")->AddComponent<StoreController>();
    engine::GameObject::Create("IAPSilentProcesser")->AddComponent<IAPSilentProcesser>();
    IAPTransactionStatus::Build();
  });
  RegisterStoreScriptCommands();
  RegisterOffers();
  RegisterAdsScriptCommands();

  PackController::SetRewardPresenter([](const Pack& pack) { RewardPanelController::Spawn(pack); });
  DisplayItem::OnNotEnoughGems() = [] {
    if (auto* shop = ShopPanelController::Open()) shop->ChooseShopElement("GemsShop");
  };
  // The restaurant's right-hand menu holds the remove-ads icon and the cross-promotion icon; each shows
  // itself only when its offer applies.
  GameSceneParts::Add("Decoration", GameSceneParts::kHud + 1, [] {
    auto* hub = engine::SceneManager::FindObjectOfType<UIController>();
    auto* panel = hub && hub->AniRight ? hub->AniRight->gameObject()->FindChild("Content") : nullptr;
    if (!panel) return;
    RemoveAdsIcon::Spawn(panel, {0.5f, 0.5f}, {0.f, 120.f});
    PimAdsIcon::Spawn(panel, {0.5f, 0.5f}, {0.f, -120.f});
  });
  // The top bar's shop, energy and exchange buttons open the store's popups.
  for (const char* scene : {"Decoration", "Merge"}) {
    GameSceneParts::Add(scene, GameSceneParts::kHud + 1, [] {
      auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>();
      if (!topBar) return;
      topBar->shopPanelPrefab = [](const std::string& focus, bool byMiniMerge) {
        ShopPanelController::Spawn(focus, byMiniMerge);
      };
      topBar->energyPanelPrefab = [] { BuyEnergyController::Spawn()->SetActionAfterClose(true); };
      topBar->cashExchangePrefab = [] { CashExchangeController::Spawn(); };
      if (auto* hub = engine::SceneManager::FindObjectOfType<UIController>()) {
        hub->energyPanelPrefab = [] { BuyEnergyController::Spawn()->SetActionAfterClose(true); };
      }
    });
  }
}

}  // namespace mk
