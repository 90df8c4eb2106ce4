#include "monetization/MonetizationBoot.h"

#include "core/startup/GameSceneParts.h"
#include "monetization/AdsScriptCommands.h"
#include "monetization/store/IAPSilentProcesser.h"
#include "monetization/store/IAPTransactionStatus.h"
#include "monetization/store/StoreController.h"
#include "monetization/store/StoreScriptCommands.h"
#include "platform/GameObject.h"

namespace mk {

void RegisterMonetization() {
  // The purchase processor must exist before the data load releases it.
  GameSceneParts::Add("Splash", GameSceneParts::kBackground, [] {
    engine::GameObject::Create("StoreController")->AddComponent<StoreController>();
    engine::GameObject::Create("IAPSilentProcesser")->AddComponent<IAPSilentProcesser>();
    IAPTransactionStatus::Build();
  });
  RegisterStoreScriptCommands();
  RegisterAdsScriptCommands();
}

}  // namespace mk
