/*
 * Connects the service interfaces that the rest of the game calls to the ads, starter-pack and
 * store classes behind them. The adapters keep no state of their own: each call goes straight to a
 * controller or popup, or looks for a live object at that moment. RegisterMonetizationServices
 * must run before anything asks for one of these services.
 */
#include "core/services/AdsService.h"
#include "core/services/HubServices.h"
#include "core/services/OfferService.h"
#include "monetization/AdsController.h"
#include "monetization/AppsFlyerController.h"
#include "monetization/IronSourceAdsController.h"
#include "monetization/MonetizationBoot.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/shop/CurrencyPopups.h"
#include "monetization/shop/ShopPanelController.h"
#include "monetization/store/IAPSilentProcesser.h"
#include "platform/Scene.h"

namespace mk {

namespace {

class MonetizationAds final : public AdsService {
 public:
  void LoadAdsData() override { AdsController::Instance()->LoadAdsData(); }
  void SetAdsTrackingAndInitIronsource() override {
    IronSourceAdsController::SetAdsTrackingAndInitIronsource();
  }
  bool IsMediationInitialized() override { return IronSourceAdsController::IsInitialized(); }
  bool MediationConsentGiven() override { return IronSourceAdsController::ConsentGiven(); }
  bool CanShowAds(const std::string& adsName) override {
    // Existing() may give null, and the answer is then false, so this question needs no controller
    // to be there.
    auto* ads = AdsController::Existing();
    return ads && ads->CanShowAds(adsName);
  }
  bool IsRewardVideoAdsReady() override {
    auto* ads = AdsController::Existing();
    return ads && ads->IsRewardVideoAdsReady();
  }
  void LogLevelStart(int level) override { AppsFlyerController::LogLevelStart(level); }
  bool IsInterstitialReady() override { return AdsController::Instance()->IsInterstitialReady(); }
  bool ShowInterstitial(std::function<void()> onClose, const std::string& where) override {
    auto* ads = AdsController::Instance();
    // On false, onClose is not run or kept, so the caller has to carry on by itself.
    if (!ads->IsInterstitialReady()) return false;
    ads->ShowInterstitial(std::move(onClose), where);
    return true;
  }
  void AllowSilentPurchases() override {
    // Without a processor in the scene the permission is dropped, not remembered, so the processor
    // has to be created first.
    if (auto* processor = engine::SceneManager::FindObjectOfType<IAPSilentProcesser>())
      processor->canProcessIAP = true;
  }
};

class StarterOffer final : public StarterOfferService {
 public:
  bool IsStarterPackActive() override { return StarterPackIcon::IsStarterPackActive(); }
  void OpenStarterPack() override { StarterPackIcon::OnClick(); }
};

// The top bar's shop, energy and exchange buttons, the hub's energy popup and
// an item the player lacks gems for open the store's popups.
class StorePopups final : public StorePopupService {
 public:
  void OpenShop(const std::string& focus, bool byMiniMerge) override {
    ShopPanelController::Spawn(focus, byMiniMerge);
  }
  void OpenEnergyShop() override { BuyEnergyController::Spawn()->SetActionAfterClose(true); }
  void OpenCashExchange() override { CashExchangeController::Spawn(); }
  void OpenGemsShop() override {
    // Does nothing when Open() gives no panel.
    if (auto* shop = ShopPanelController::Open()) shop->ChooseShopElement("GemsShop");
  }
};

}  // namespace

void RegisterMonetizationServices() {
  // The registry is given bare addresses, so the adapters are function-local statics that outlive
  // this call.
  static MonetizationAds ads;
  Service<AdsService>::Register(&ads);
  static StarterOffer starter;
  Service<StarterOfferService>::Register(&starter);
  static StorePopups popups;
  Service<StorePopupService>::Register(&popups);
}

}  // namespace mk
