#include "monetization/MonetizationBoot.h"

#include "core/startup/GameSceneParts.h"
#include "monetization/AdsScriptCommands.h"
#include "monetization/PimViews.h"
#include "monetization/RemoveAds.h"
#include "monetization/offers/OffersBoot.h"
#include "monetization/shop/ShopElements.h"
#include "monetization/store/IAPSilentProcesser.h"
#include "monetization/store/IAPTransactionStatus.h"
#include "monetization/store/PackController.h"
#include "monetization/store/StoreController.h"
#include "monetization/store/StoreScriptCommands.h"
#include "monetization/store/StoreTables.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "ui/hub/UIController.h"
#include "ui/reward/RewardPanelController.h"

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
  // The restaurant's right-hand menu holds the remove-ads icon and the cross-promotion icon; each shows
  // itself only when its offer applies.
  GameSceneParts::Add("Decoration", GameSceneParts::kHud + 1, [] {
    auto* panel = &UIController::SideContent(UIController::InScene().AniRight, "AniRight");
    RemoveAdsIcon::Spawn(panel, {0.5f, 0.5f}, {0.f, 120.f});
    PimAdsIcon::Spawn(panel, {0.5f, 0.5f}, {0.f, -120.f});
  });
}

}  // namespace mk
